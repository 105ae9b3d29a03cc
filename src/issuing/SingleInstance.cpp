#include "issuing/SingleInstance.h"

#include <QLocalServer>

namespace instance {

QString serverName(const QString& caption) { return caption; }

HandOver handOver(const QString&, const ParamLinhaComando&, int) { return HandOver::NoOtherInstance; }

InstanceServer::InstanceServer(QObject* parent) : QObject(parent) {}
InstanceServer::~InstanceServer() = default;
bool InstanceServer::listen(const QString&) { return true; }

} // namespace instance
