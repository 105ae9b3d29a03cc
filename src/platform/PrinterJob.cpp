#include "platform/PrinterJob.h"

namespace platform {

namespace {
DesktopPrinter* g_printer = nullptr;
}

DesktopPrinter& desktopPrinter() { return *g_printer; }

void setDesktopPrinter(DesktopPrinter* printer) { g_printer = printer; }

} // namespace platform
