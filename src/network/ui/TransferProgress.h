#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace network {

struct TransferControl;
class NetworkSettings;

// Runs a network call on a thread of its own behind a progress box with "Cancelar", as
// the self-update does: the screen keeps repainting while the call waits on the network,
// and "Cancelar" stops the transfer at its next progress report. Returns, or rethrows
// what the call threw, when it ends.
void runWithProgress(QWidget *parent, const QString &text, TransferControl &control, const std::function<void()> &call);

// "Conexão OK com Internet!" or "Não foi reconhecida uma conexão valida!": whether the
// workstation has a network interface up with an address outside the loopback.
QString connectionStateText();
// What an exchange screen shows on opening: that the cloud server is not configured when
// it is not (no send could succeed then), else connectionStateText().
QString cloudStateText(const NetworkSettings &settings);

} // namespace network
