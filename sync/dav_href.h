#pragma once

#include <QUrl>
#include <string>

namespace folkroll {

// Hrefs as the book keeps them: the path alone, percent-decoded, so the same card always has the
// same href whichever way the server encodes it.

// The path of href (a path or a full URL) read against base.
std::string HrefPath(const QUrl& base, const std::string& href);
// The URL of a kept href on base's server.
QUrl HrefUrl(const QUrl& base, const std::string& path);
// The href of a kept path as a request body carries it: the path, percent-encoded.
std::string WireHref(const std::string& path);

}  // namespace folkroll
