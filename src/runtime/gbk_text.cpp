/*
 * Converts texts between GBK and UTF-8 with iconv, growing the output buffer until all input fits
 * and giving no text on a bad sequence.
 */
#include "gbk_text.h"

#include <iconv.h>

#include <cerrno>

namespace lumivex {
namespace {

std::optional<std::string> Convert(std::string_view input, const char* from, const char* to) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;

  // Twice the input plus 8 bytes is a first guess; on E2BIG the loop below doubles it.
  std::string output(input.size() * 2 + 8, '\0');
  char* in = const_cast<char*>(input.data());
  size_t inLeft = input.size();
  size_t produced = 0;
  bool ok = true;
  while (inLeft > 0) {
    char* out = output.data() + produced;
    size_t outLeft = output.size() - produced;
    const size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
    // outLeft is counted from the buffer's end, so this is the total written so far, kept across
    // retries after a resize.
    produced = output.size() - outLeft;
    if (rc != static_cast<size_t>(-1)) break;
    if (errno != E2BIG) {  // EILSEQ or EINVAL: a broken or truncated sequence
      ok = false;
      break;
    }
    output.resize(output.size() * 2);
  }
  iconv_close(cd);
  if (!ok) return std::nullopt;
  output.resize(produced);
  return output;
}

}  // namespace

std::optional<std::string> GbkToUtf8(std::string_view gbk) { return Convert(gbk, "GBK", "UTF-8"); }

std::optional<GbkText> Utf8ToGbk(std::string_view utf8) { return Convert(utf8, "UTF-8", "GBK"); }

}  // namespace lumivex
