#pragma once
// What the application sets up once, before its first window: Qt's own dialogs and
// buttons (Save As, the print dialog, the standard buttons) in Brazilian Portuguese, and
// the windows' font for everything, menus, list boxes and message boxes included.
class QApplication;

namespace platform {

void setUpApplication(QApplication& app);

} // namespace platform
