#include "book/book_copy.h"

#include <system_error>

#include "book/atomic_file.h"
#include "book/book_error.h"

namespace folkroll {

std::string BookCopyText(const IXMLFolkrollType& root) {
  const std::string xml = root.XML();
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n";
  text.reserve(text.size() + xml.size() + 2);
  for (std::size_t i = 0; i < xml.size(); ++i) {
    if (xml[i] == '\r' || xml[i] == '\n') {
      if (xml[i] == '\r' && i + 1 < xml.size() && xml[i + 1] == '\n') ++i;
      text += "\r\n";
    } else {
      text += xml[i];
    }
  }
  text += "\r\n";
  return text;
}

void SaveBookCopy(const IXMLFolkrollType& root, const std::string& fileName) {
  const std::string text = BookCopyText(root);
  try {
    detail::ReplaceFile(fileName, text);
  } catch (const std::system_error&) {
    throw BookError("Cannot create file " + fileName);
  }
}

}  // namespace folkroll
