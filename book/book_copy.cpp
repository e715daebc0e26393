#include "book/book_copy.h"

#include <pugixml.hpp>

#include <cstring>
#include <system_error>

#include "book/atomic_file.h"
#include "book/book_error.h"
#include "book/byte_sink.h"
#include "book/folkroll_types.h"
#include "book/xml_text.h"

namespace folkroll {

namespace {

// Passes XML text on to a sink with every line break (CR LF, a lone CR or a lone LF) as CR LF; a
// CR LF may be split between two pieces.
class CrLfWriter : public pugi::xml_writer {
 public:
  explicit CrLfWriter(detail::ByteSink& sink) : sink_(sink) {}

  void write(const void* data, std::size_t size) override {
    std::string_view text(static_cast<const char*>(data), size);
    while (!text.empty()) {
      if (afterCr_) {
        afterCr_ = false;
        if (text.front() == '\n') text.remove_prefix(1);
        continue;
      }
      const std::size_t lineBreak = NextLineBreak(text);
      if (lineBreak == text.size()) {
        sink_.Write(text);
        return;
      }
      sink_.Write(text.substr(0, lineBreak));
      sink_.Write("\r\n");
      afterCr_ = text[lineBreak] == '\r';
      text.remove_prefix(lineBreak + 1);
    }
  }

 private:
  // The position of the first CR or LF, or the size of text; memchr keeps long texts fast.
  static std::size_t NextLineBreak(std::string_view text) {
    const void* cr = std::memchr(text.data(), '\r', text.size());
    const std::size_t crAt =
        cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - text.data()) : text.size();
    const void* lf = std::memchr(text.data(), '\n', crAt);
    return lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - text.data()) : crAt;
  }

  detail::ByteSink& sink_;
  bool afterCr_ = false;
};

void WriteBookCopy(const IXMLFolkrollType& root, detail::ByteSink& sink) {
  sink.Write("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n");
  CrLfWriter writer(sink);
  root.Node().print(writer, "", pugi::format_raw, pugi::encoding_utf8);
  sink.Write("\r\n");
}

}  // namespace

std::string BookCopyText(const IXMLFolkrollType& root) {
  std::string text;
  detail::StringSink sink(text);
  WriteBookCopy(root, sink);
  return text;
}

void SaveBookCopy(const IXMLFolkrollType& root, const std::string& fileName) {
  if (root.Node()) detail::ReplaceNonXmlCharacters(root.Tree());
  try {
    detail::ReplaceFileWith(fileName,
                            [&root](detail::ByteSink& sink) { WriteBookCopy(root, sink); });
  } catch (const std::system_error& error) {
    // A write-protected file, or one whose copy in place failed, needs its reason told.
    if (error.code() == std::errc::permission_denied ||
        dynamic_cast<const detail::KeptCopyError*>(&error)) {
      throw BookError(detail::SaveFailureText(fileName, error));
    }
    throw BookError("Cannot create file " + fileName);
  }
}

}  // namespace folkroll
