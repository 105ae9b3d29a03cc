#pragma once
// A gmock stand-in for the printer's driver library. Wrap it in NiceMock when a test
// does not care about every call; install it with kx4132::setDriver(&mock) and put
// back the default (setDriver(nullptr)) in TearDown.
#include "kx4132/Kx4132.h"

#include <QDir>
#include <QFile>
#include <gmock/gmock.h>

class MockDriver : public kx4132::Driver {
public:
    MOCK_METHOD(qint16, IniciaPorta, (const QByteArray& porta), (override));
    MOCK_METHOD(qint16, FechaPorta, (), (override));
    MOCK_METHOD(qint16, TravaDoc, (qint16 trava), (override));
    MOCK_METHOD(qint16, FormataTX,
                (const QByteArray& texto, qint16 modo, qint16 a, qint16 b, qint16 flag, qint16 c),
                (override));
    MOCK_METHOD(qint16, NorvalisTX, (const QByteArray& comando), (override));
    MOCK_METHOD(qint16, ComandoTX, (const QByteArray& comando, qint16 tamanho), (override));
    MOCK_METHOD(qint16, ImprimeCheque,
                (const QByteArray& banco, const QByteArray& valor, const QByteArray& favorecido,
                 const QByteArray& cidade, const QByteArray& data, const QByteArray& sexto),
                (override));
    MOCK_METHOD(qint16, ImprimeCampoX, (qint16 campo, qint16 linha, qint16 coluna, const QByteArray& texto),
                (override));
    MOCK_METHOD(qint16, IncluiBanco, (const QByteArray& banco, const QByteArray& posicoes), (override));
    MOCK_METHOD(qint16, IncluiFavorecido, (const QByteArray& slot, const QByteArray& nome), (override));
    MOCK_METHOD(qint16, ExcluiFavorecido, (const QByteArray& slot), (override));
    MOCK_METHOD(qint16, CancelaRel, (const QByteArray& qual), (override));
    MOCK_METHOD(qint16, AlteraMoeda, (const QByteArray& singular, const QByteArray& plural), (override));
    MOCK_METHOD(qint16, MontaValor,
                (const QByteArray& valor, const QByteArray& singular, const QByteArray& plural), (override));

    // A printer that is on line and accepts everything: every operation answers 1,
    // except MontaValor, whose 1 and 2 are failures and which answers 0.
    void answerAsHealthyPrinter() {
        using ::testing::_;
        using ::testing::Return;
        ON_CALL(*this, IniciaPorta).WillByDefault(Return(1));
        ON_CALL(*this, FechaPorta).WillByDefault(Return(1));
        ON_CALL(*this, TravaDoc).WillByDefault(Return(1));
        ON_CALL(*this, FormataTX).WillByDefault(Return(1));
        ON_CALL(*this, NorvalisTX).WillByDefault(Return(1));
        ON_CALL(*this, ComandoTX).WillByDefault(Return(1));
        ON_CALL(*this, ImprimeCheque).WillByDefault(Return(1));
        ON_CALL(*this, ImprimeCampoX).WillByDefault(Return(1));
        ON_CALL(*this, IncluiBanco).WillByDefault(Return(1));
        ON_CALL(*this, IncluiFavorecido).WillByDefault(Return(1));
        ON_CALL(*this, ExcluiFavorecido).WillByDefault(Return(1));
        ON_CALL(*this, CancelaRel).WillByDefault(Return(1));
        ON_CALL(*this, AlteraMoeda).WillByDefault(Return(1));
        ON_CALL(*this, MontaValor).WillByDefault(Return(0));
    }
};

// An action for MontaValor: writes the given bytes as Extenso.ret in the current
// folder, as the driver does, and answers 0.
// EXPECT_CALL(mock, MontaValor(...)).WillOnce(WritesWords("DEZ REAIS"));
inline auto WritesWords(const QByteArray& bytes) {
    return [bytes](const QByteArray&, const QByteArray&, const QByteArray&) -> qint16 {
        QFile f(QDir::current().filePath(QStringLiteral("Extenso.ret")));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 2;
        f.write(bytes);
        return 0;
    };
}
