#include "shared/ui/native/LinkLauncher.h"

namespace ui::native {

LinkLauncher::LinkLauncher(std::shared_ptr<platform::opener::Opener> opener, QObject* parent)
    : QObject(parent),
      opener_(opener ? std::move(opener) : std::make_shared<platform::opener::XdgOpener>()) {}

void LinkLauncher::openLink(const QString& url) {
    const auto address = platform::opener::Opener::parse(url);
    if (!address) return;
    // Anything but web and dial addresses (javascript:, file:, custom handlers) stays here.
    if (!platform::opener::isAllowedScheme(address->scheme())) return;
    opener_.openIfPossible(*address);
}

void LinkLauncher::dialNumber(const QString& phoneNumber) {
    openLink(QStringLiteral("tel:") + phoneNumber);
}

}  // namespace ui::native
