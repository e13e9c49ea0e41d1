// Packs a skin's text source into a .she file: ".SHE", the body's length (32-bit little-endian),
// then the body packed with zlib.
// Usage: pack_skin <source.skin> <output.she>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <source.skin> <output.she>\n", argv[0]);
    // A wrong argument count returns 2; read, pack and write failures return 1.
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "pack_skin: cannot read %s\n", argv[1]);
    return 1;
  }
  // The whole source is read as raw bytes; an empty source still gets a header with length 0.
  const std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  // compressBound gives the largest size zlib may need. compress2 lowers packedSize to the bytes
  // it actually used, and only those are written.
  uLongf packedSize = compressBound(body.size());
  std::vector<unsigned char> packed(packedSize);
  if (compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(body.data()),
                body.size(), Z_BEST_COMPRESSION) != Z_OK) {
    std::fprintf(stderr, "pack_skin: cannot pack %s\n", argv[1]);
    return 1;
  }

  const auto length = static_cast<std::uint32_t>(body.size());
  // The length is stored low byte first, so a 300-byte body gives 2C 01 00 00.
  const unsigned char header[8] = {'.',
                                   'S',
                                   'H',
                                   'E',
                                   static_cast<unsigned char>(length),
                                   static_cast<unsigned char>(length >> 8),
                                   static_cast<unsigned char>(length >> 16),
                                   static_cast<unsigned char>(length >> 24)};
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(header), sizeof header);
  out.write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packedSize));
  // One flush check covers both writes, since a failed write leaves the stream in its failed
  // state.
  if (!out.flush()) {
    std::fprintf(stderr, "pack_skin: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
