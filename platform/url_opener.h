#pragma once

#include <QString>

namespace folkroll {

// Hands a URL ("mailto:...", "https://...") to the desktop. No command line is ever built.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // False when the desktop could not carry the request out.
  virtual bool Open(const QString& url) = 0;
};

}  // namespace folkroll
