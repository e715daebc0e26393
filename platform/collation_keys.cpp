#include "platform/collation_keys.h"

#include <unicode/ucol.h>

#include <QString>

namespace folkroll {

CollationKeyMaker::CollationKeyMaker(const QLocale& locale) {
  if (locale.language() == QLocale::C) return;
  // The settings QCollator gives a collator ignoring letter case: canonical normalization,
  // differences of accents but not of case, digits one by one, punctuation counted.
  UErrorCode status = U_ZERO_ERROR;
  collator_ = ucol_open(locale.bcp47Name().replace(u'-', u'_').toLatin1().constData(), &status);
  if (U_FAILURE(status)) {
    collator_ = nullptr;
    return;
  }
  ucol_setAttribute(collator_, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
  ucol_setAttribute(collator_, UCOL_STRENGTH, UCOL_SECONDARY, &status);
  ucol_setAttribute(collator_, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
  ucol_setAttribute(collator_, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
}

CollationKeyMaker::~CollationKeyMaker() {
  if (collator_ != nullptr) ucol_close(collator_);
}

std::size_t CollationKeyMaker::Append(QStringView text, std::vector<std::uint8_t>& keys) const {
  const std::size_t start = keys.size();
  if (collator_ == nullptr) {
    // Code units high byte first, so that bytes compare as the units do.
    const QString folded = text.toString().toCaseFolded();
    keys.resize(start + 2 * static_cast<std::size_t>(folded.size()));
    std::uint8_t* out = keys.data() + start;
    for (const QChar unit : folded) {
      *out++ = static_cast<std::uint8_t>(unit.unicode() >> 8);
      *out++ = static_cast<std::uint8_t>(unit.unicode() & 0xFF);
    }
    return keys.size() - start;
  }
  const auto* units = reinterpret_cast<const UChar*>(text.utf16());
  const auto length = static_cast<int32_t>(text.size());
  // Most keys fit a guess from the text's length; a longer one is made again at its size.
  std::size_t room = 16 + 2 * static_cast<std::size_t>(length);
  for (;;) {
    keys.resize(start + room);
    const int32_t size = ucol_getSortKey(collator_, units, length, keys.data() + start,
                                         static_cast<int32_t>(room));
    if (static_cast<std::size_t>(size) <= room) {
      keys.resize(start + static_cast<std::size_t>(size));
      return static_cast<std::size_t>(size);
    }
    room = static_cast<std::size_t>(size);
  }
}

}  // namespace folkroll
