#include "kx4132/Kx4132.h"

#include "kx4132/EmulatedKx41.h"
#include "platform/AppFolder.h"

#include <memory>

namespace kx4132 {

namespace {

Driver* g_installed = nullptr;
std::unique_ptr<EmulatedKx41> g_default;

} // namespace

Driver& driver() {
    if (g_installed) return *g_installed;
    // Made on first use; made again should the application folder have moved
    // (each test works in a folder of its own).
    const QString folder = platform::findFileNoCase(platform::applicationFolder(), QStringLiteral("KX41PRN"));
    if (!g_default || g_default->folder() != folder) g_default = std::make_unique<EmulatedKx41>(folder);
    return *g_default;
}

void setDriver(Driver* d) {
    g_installed = d;
}

} // namespace kx4132
