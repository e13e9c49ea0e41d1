#include "default_browser.h"

#include <QDesktopServices>
#include <QUrl>

#include "qt_text.h"

namespace lumivex::qt {

void OpenInDefaultBrowser(const GbkText& address) {
  // Only a well-formed web address goes to the desktop: any other scheme (file:, a custom
  // handler) would run something other than the browser.
  const QUrl url(FromGbk(address), QUrl::StrictMode);
  const QString scheme = url.scheme();
  if (!url.isValid() || url.host().isEmpty() || (scheme != "http" && scheme != "https")) return;
  // Hands the address to the desktop's launcher, which starts the browser detached.
  QDesktopServices::openUrl(url);
}

}  // namespace lumivex::qt
