#pragma once

#include <QLocale>
#include <QStringView>
#include <cstdint>
#include <vector>

struct UCollator;

namespace folkroll {

// Makes collation keys of texts for one locale with letter case ignored: two keys compared byte
// by byte (CompareKeys) order their texts as a QCollator of that locale ignoring case does. The C
// locale has no collation of its own; there the texts compare case-folded, code unit by code
// unit, as that collator's own compare does. A maker serves one thread at a time.
class CollationKeyMaker {
 public:
  explicit CollationKeyMaker(const QLocale& locale);
  ~CollationKeyMaker();
  CollationKeyMaker(const CollationKeyMaker&) = delete;
  CollationKeyMaker& operator=(const CollationKeyMaker&) = delete;

  // Appends the key of text to keys; gives its length.
  std::size_t Append(QStringView text, std::vector<std::uint8_t>& keys) const;

 private:
  UCollator* collator_ = nullptr;
};

// Orders two keys: bytes first, then the shorter first.
inline int CompareKeys(const std::uint8_t* a, std::size_t aLength, const std::uint8_t* b,
                       std::size_t bLength) {
  const int order = __builtin_memcmp(a, b, aLength < bLength ? aLength : bLength);
  if (order != 0) return order;
  return aLength < bLength ? -1 : (aLength > bLength ? 1 : 0);
}

}  // namespace folkroll
