#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <unordered_map>

namespace folkroll {

// The folding that lets a search ignore letter case and accents: each character is decomposed
// (compatibility decomposition, so ligatures and full-width forms fold too), its combining marks
// are dropped, the rest is case-folded, and the letters that do not decompose are spelled out
// (ß → ss, æ → ae, ø → o, ł → l, đ → d, ð → d, œ → oe, þ → th, ı → i). Control characters become
// blanks. The query and the texts searched are folded alike.
QString FoldText(const QString& text);

// The same folding from UTF-8 to UTF-8, for the texts of a whole book. A folder remembers the
// folding of every character outside ASCII it met, so that a book written in a few alphabets is
// folded at the speed of a copy; one folder serves one thread.
class TextFolder {
 public:
  // Appends the folding of utf8 to out. Bytes that are no UTF-8 are copied as they are; zero
  // bytes stay, so that texts folded in one piece stay apart.
  void AppendFolded(std::string_view utf8, std::string& out);
  std::string Folded(std::string_view utf8) {
    std::string out;
    AppendFolded(utf8, out);
    return out;
  }

 private:
  const std::string& FoldedCharacter(char32_t character);

  std::unordered_map<char32_t, std::string> folded_;
};

}  // namespace folkroll
