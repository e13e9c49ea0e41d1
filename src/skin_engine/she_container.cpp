/*
 * Checks and unpacks a .she file. It checks the size cap, the magic, and that the declared length
 * is nonzero and below the body cap, then runs one zlib inflate into a buffer one byte longer than
 * declared. The outcome of that single call decides success. The stream must end at exactly the
 * declared length with no input left over.
 */
#include "she_container.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace lumivex::skin_engine {
namespace {

constexpr std::uint8_t kMagic[4] = {'.', 'S', 'H', 'E'};
constexpr std::size_t kHeaderSize = 8;

UnpackResult Fail(std::string error) { return {std::nullopt, std::move(error)}; }

std::uint32_t ReadLittleEndian32(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

}  // namespace

UnpackResult UnpackSheFile(std::span<const std::uint8_t> file) {
  if (file.size() > kMaxSkinFileSize) return Fail("file too large");
  if (file.size() < kHeaderSize) return Fail("file shorter than its header");
  if (!std::equal(std::begin(kMagic), std::end(kMagic), file.begin())) return Fail("bad magic");

  // Bytes 4 to 7 hold the length; for example 00 10 00 00 declares 4096.
  const std::uint32_t declared = ReadLittleEndian32(file.data() + 4);
  if (declared == 0) return Fail("declared body length is zero");
  if (declared > kMaxSkinBodySize) return Fail("declared body length too large");

  const std::span<const std::uint8_t> packed = file.subspan(kHeaderSize);
  static_assert(kMaxSkinFileSize < UINT_MAX, "zlib counts input in uInt");

  // One byte of room beyond the declared length shows a body that unpacks longer than declared,
  // without unpacking any more of it.
  std::string body(static_cast<std::size_t>(declared) + 1, '\0');
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return Fail("cannot start unpacking");
  stream.next_in = const_cast<Bytef*>(packed.data());
  // This fits in uInt because the file size was capped above and kMaxSkinFileSize is asserted
  // below UINT_MAX.
  stream.avail_in = static_cast<uInt>(packed.size());
  stream.next_out = reinterpret_cast<Bytef*>(body.data());
  stream.avail_out = static_cast<uInt>(body.size());
  // With Z_FINISH and all input and room given at once, this one call either ends the stream or
  // stops with Z_BUF_ERROR for lack of room or input.
  const int rc = inflate(&stream, Z_FINISH);
  const std::size_t produced = stream.total_out;
  const uInt leftIn = stream.avail_in;
  const uInt leftOut = stream.avail_out;
  // The counts are read before inflateEnd frees the stream's state.
  inflateEnd(&stream);

  if (rc == Z_STREAM_END) {
    if (produced > declared) return Fail("body longer than declared");
    if (produced < declared) return Fail("body shorter than declared");
    if (leftIn != 0) return Fail("trailing bytes after the packed body");
    body.resize(produced);
    return {std::move(body), {}};
  }
  // Full output without a stream end means the body needs more than the declared length.
  if (rc == Z_BUF_ERROR && leftOut == 0) return Fail("body longer than declared");
  if (rc == Z_BUF_ERROR) return Fail("packed body is cut short");
  return Fail("packed body is broken");
}

}  // namespace lumivex::skin_engine
