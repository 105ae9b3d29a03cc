#pragma once
// The check printer's driver library: fourteen operations, texts as single bytes,
// 16-bit numbers and answers. The application calls the driver in use; tests put
// their own in its place.
#include <QByteArray>
#include <QtGlobal>

namespace kx4132 {

class Driver {
public:
    virtual ~Driver() = default;
    virtual qint16 IniciaPorta(const QByteArray& porta) = 0;
    virtual qint16 FechaPorta() = 0;
    virtual qint16 TravaDoc(qint16 trava) = 0;
    virtual qint16 FormataTX(const QByteArray& texto, qint16 modo, qint16 a, qint16 b, qint16 flag,
                             qint16 c) = 0;
    virtual qint16 NorvalisTX(const QByteArray& comando) = 0;
    virtual qint16 ComandoTX(const QByteArray& comando, qint16 tamanho) = 0;
    virtual qint16 ImprimeCheque(const QByteArray& banco, const QByteArray& valor, const QByteArray& favorecido,
                                 const QByteArray& cidade, const QByteArray& data, const QByteArray& sexto) = 0;
    virtual qint16 ImprimeCampoX(qint16 campo, qint16 linha, qint16 coluna, const QByteArray& texto) = 0;
    virtual qint16 IncluiBanco(const QByteArray& banco, const QByteArray& posicoes) = 0;
    virtual qint16 IncluiFavorecido(const QByteArray& slot, const QByteArray& nome) = 0;
    virtual qint16 ExcluiFavorecido(const QByteArray& slot) = 0;
    virtual qint16 CancelaRel(const QByteArray& qual) = 0;
    virtual qint16 AlteraMoeda(const QByteArray& singular, const QByteArray& plural) = 0;
    virtual qint16 MontaValor(const QByteArray& valor, const QByteArray& singular, const QByteArray& plural) = 0;
};

// The driver in use. Without one installed, an emulated printer in the folder
// KX41PRN of the application folder.
Driver& driver();
// Installs a driver (not owned); nullptr goes back to the default.
void setDriver(Driver* d);

} // namespace kx4132
