#pragma once
// One running instance per user: the running one listens on a local socket named
// from its main window's caption and the user's id; a second one hands it the
// command-line values as (item, text) pairs and ends.
#include "issuing/CommandLine.h"

#include <QObject>
#include <QString>

class QLocalServer;

namespace instance {

// The local socket name for a caption, private to the user.
QString serverName(const QString& caption);

enum class HandOver { NoOtherInstance, HandedOver, Failed };

// Looks for a running instance under the caption; when there is one, sends it the
// non-empty slots 0..6 as items "Text1(i)" (each cut to its field's limit) and asks it
// to come forward.
HandOver handOver(const QString& caption, const ParamLinhaComando& params, int timeoutMs = 3000);

// The running instance's side.
class InstanceServer : public QObject {
    Q_OBJECT

public:
    explicit InstanceServer(QObject* parent = nullptr);
    ~InstanceServer() override;
    bool listen(const QString& caption);

signals:
    // A value for a front field: item is "Text1(i)".
    void poke(const QString& item, const QString& text);
    // The other instance asked this one to come forward.
    void activate();

private:
    QLocalServer* m_server = nullptr;
};

} // namespace instance
