#include "sync/dav_href.h"

namespace folkroll {

std::string HrefPath(const QUrl& base, const std::string& href) {
  const QUrl url = base.resolved(QUrl::fromEncoded(QByteArray::fromStdString(href)));
  return url.path(QUrl::FullyDecoded).toStdString();
}

QUrl HrefUrl(const QUrl& base, const std::string& path) {
  QUrl url = base;
  url.setPath(QString::fromStdString(path), QUrl::DecodedMode);
  url.setQuery(QString());
  url.setFragment(QString());
  return url;
}

std::string WireHref(const std::string& path) {
  QUrl url;
  url.setPath(QString::fromStdString(path), QUrl::DecodedMode);
  return url.toEncoded().toStdString();
}

}  // namespace folkroll
