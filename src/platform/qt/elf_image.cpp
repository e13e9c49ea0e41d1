#include "elf_image.h"

#include <elf.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace lumivex::qt {

namespace {

#if defined(__x86_64__)
constexpr int kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr int kMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr int kMachine = EM_386;
#elif defined(__arm__)
constexpr int kMachine = EM_ARM;
#elif defined(__riscv)
constexpr int kMachine = EM_RISCV;
#else
#error "Name the ELF machine of this target"
#endif

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr unsigned char kByteOrder = ELFDATA2LSB;
#else
constexpr unsigned char kByteOrder = ELFDATA2MSB;
#endif

constexpr unsigned char kClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;

// The end of `count` entries of `size` bytes from `offset`, or nothing when it would not fit in
// 64 bits (a damaged header).
std::optional<std::uint64_t> End(std::uint64_t offset, std::uint64_t count, std::uint64_t size) {
  std::uint64_t length = 0;
  std::uint64_t end = 0;
  if (__builtin_mul_overflow(count, size, &length) ||
      __builtin_add_overflow(offset, length, &end)) {
    return std::nullopt;
  }
  return end;
}

// Why a table or a segment cannot be had from a file of `fileSize` bytes, if it cannot.
std::optional<std::string> Outside(std::optional<std::uint64_t> end, std::uint64_t fileSize) {
  if (!end) return "damaged headers";
  if (*end <= fileSize) return std::nullopt;
  return "cut off: the file holds " + std::to_string(fileSize) +
         " bytes, its headers declare at least " + std::to_string(*end);
}

template <typename Entry>
bool ReadTable(int fd, std::uint64_t offset, std::uint64_t count, std::vector<Entry>& table) {
  table.resize(static_cast<std::size_t>(count));
  const auto bytes = static_cast<ssize_t>(count * sizeof(Entry));
  return pread(fd, table.data(), static_cast<std::size_t>(bytes), static_cast<off_t>(offset)) ==
         bytes;
}

}  // namespace

std::optional<std::string> SharedLibraryFault(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return "cannot be examined";
  if (!S_ISREG(info.st_mode)) return "not a regular file";
  const auto fileSize = static_cast<std::uint64_t>(info.st_size);

  if (fileSize == 0) return "an empty file";

  ElfW(Ehdr) header{};
  const ssize_t got = pread(fd, &header, sizeof header, 0);
  if (got < 0) return "cannot be read";
  if (got < SELFMAG || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
    return "not a shared library";
  }
  if (auto fault = Outside(sizeof header, fileSize)) return fault;
  const unsigned char* ident = header.e_ident;
  if ((ident[EI_CLASS] != ELFCLASS32 && ident[EI_CLASS] != ELFCLASS64) ||
      (ident[EI_DATA] != ELFDATA2LSB && ident[EI_DATA] != ELFDATA2MSB) ||
      ident[EI_VERSION] != EV_CURRENT) {
    return "damaged headers";
  }
  if (ident[EI_CLASS] != kClass || ident[EI_DATA] != kByteOrder || header.e_machine != kMachine) {
    return "a library for another kind of machine";
  }
  if (header.e_type != ET_DYN) return "not a shared library";

  // Program headers and the segments they declare: what the loader maps.
  if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0 ||
      header.e_phnum == PN_XNUM) {
    return "damaged program headers";
  }
  if (auto fault = Outside(End(header.e_phoff, header.e_phnum, sizeof(ElfW(Phdr))), fileSize)) {
    return fault;
  }
  std::vector<ElfW(Phdr)> segments;
  if (!ReadTable(fd, header.e_phoff, header.e_phnum, segments)) return "cannot be read";
  bool loadable = false;
  for (const ElfW(Phdr) & segment : segments) {
    if (segment.p_type == PT_LOAD) {
      loadable = true;
      if (segment.p_filesz > segment.p_memsz) return "damaged program headers";
    }
    if (auto fault = Outside(End(segment.p_offset, 1, segment.p_filesz), fileSize)) return fault;
  }
  if (!loadable) return "no loadable segment";

  // Section headers and sections: not mapped, but a cut through them is a cut-off file all the
  // same, and the table sits at the very end, so it shows any cut.
  if (header.e_shoff == 0) return std::nullopt;
  if (header.e_shentsize != sizeof(ElfW(Shdr))) return "damaged section headers";
  std::vector<ElfW(Shdr)> sections;
  std::uint64_t sectionCount = header.e_shnum;
  if (sectionCount == 0) {
    // Over 0xff00 sections: the real count is in the first entry.
    if (auto fault = Outside(End(header.e_shoff, 1, sizeof(ElfW(Shdr))), fileSize)) return fault;
    if (!ReadTable(fd, header.e_shoff, 1, sections)) return "cannot be read";
    sectionCount = sections[0].sh_size;
  }
  if (auto fault = Outside(End(header.e_shoff, sectionCount, sizeof(ElfW(Shdr))), fileSize)) {
    return fault;
  }
  if (!ReadTable(fd, header.e_shoff, sectionCount, sections)) return "cannot be read";
  for (const ElfW(Shdr) & section : sections) {
    if (section.sh_type == SHT_NOBITS || section.sh_type == SHT_NULL) continue;
    if (auto fault = Outside(End(section.sh_offset, 1, section.sh_size), fileSize)) return fault;
  }
  return std::nullopt;
}

}  // namespace lumivex::qt
