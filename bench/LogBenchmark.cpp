// Work whose cost must not grow with the log or the printer's past: the main window's
// start-up, printing a check (Return on "Insira o Documento."), the start-up purge
// alone, and the emulated printer printing after many documents.
#include "BenchDatabase.h"
#include "BenchSupport.h"
#include "foundation/Database.h"
#include "foundation/Globals.h"
#include "foundation/Purges.h"
#include "issuing/Main.h"
#include "kx4132/EmulatedKx41.h"
#include "platform/FileWrite.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <optional>

namespace {

// A printer of its own in a fresh folder, behind the driver while it lives.
class BenchPrinter {
public:
    BenchPrinter() : m_printer(std::make_unique<kx4132::EmulatedKx41>(m_dir.path())) {
        kx4132::setDriver(m_printer.get());
    }
    ~BenchPrinter() { kx4132::setDriver(nullptr); }
    kx4132::EmulatedKx41& operator*() const { return *m_printer; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<kx4132::EmulatedKx41> m_printer;
};

Main* loadMain() {
    Main::setSingleInstanceCheck(false);
    Main::setProcessArguments(QStringList());
    Main* main = platform::Forms::load<Main>();
    settle();
    return main;
}

void closeMain() {
    platform::Forms::endAll();
    settle();
}

// The main window loaded as the program loads it, until it is idle.
void BM_StartUp(benchmark::State& state) {
    if (!useBenchFolder(int(state.range(0)))) state.SkipWithError("no benchmark folder");
    answerBoxesUnattended();
    BenchPrinter printer;
    for (auto _ : state) {
        if (!loadMain()) {
            state.SkipWithError("the main window did not load");
            break;
        }
        state.PauseTiming();
        closeMain();
        state.ResumeTiming();
    }
}

// One check printed and logged from the main window; the row is taken out again
// afterwards so that the log keeps its size.
void BM_PrintCheck(benchmark::State& state) {
    if (!useBenchFolder(int(state.range(0)))) state.SkipWithError("no benchmark folder");
    answerBoxesUnattended();
    BenchPrinter printer;
    Main* main = loadMain();
    if (!main) state.SkipWithError("the main window did not load");
    const char* fields[][2] = {{"0", "001"},       {"1", "1.234,56"}, {"2", "FAVORECIDO"},
                               {"3", "SAO PAULO"}, {"4", "15/03/24"}, {"6", "123456"}};
    for (const auto& [field, text] : fields)
        if (main) main->Text1(QByteArray(field).toInt())->setText(QString::fromLatin1(text));
    if (main) main->CheckBox()->setChecked(true);
    for (auto _ : state) {
        if (!main) break;
        main->EmiteCheque();
        settle();
        state.PauseTiming();
        QSqlQuery q(BancoDados());
        if (!q.exec(QStringLiteral("DELETE FROM Log WHERE rowid = (SELECT max(rowid) FROM Log)")))
            state.SkipWithError("the printed check was not logged");
        state.ResumeTiming();
    }
    closeMain();
}

// The start-up purge alone, with no check old enough.
void BM_StartUpPurge(benchmark::State& state) {
    if (!useBenchFolder(int(state.range(0)))) state.SkipWithError("no benchmark folder");
    for (auto _ : state)
        ExcluiChequesAntigos();
}

// The disk without waiting for it, to lay down a printer's past quickly.
class UnsyncedDisk : public platform::DiskSeam {
public:
    bool write(int fd, const char* data, qint64 size) override {
        return platform::realDisk().write(fd, data, size);
    }
    bool flush(int) override { return true; }
};

// The first check a printer prints after it starts, holding range(0) documents: its
// memory loaded, its next sheet found, the face put on paper. The sheet and the report
// line are taken out again after each round, so that every round starts alike.
void BM_EmulatedPrinterPrint(benchmark::State& state) {
    const int documents = int(state.range(0));
    QTemporaryDir dir;
    {
        UnsyncedDisk quick;
        platform::setDisk(&quick);
        kx4132::EmulatedKx41 printer(dir.path());
        printer.IniciaPorta("COM1");
        for (int i = 0; i < documents; ++i)
            printer.ImprimeCheque("001", "10,00", "FAVORECIDO", "SAO PAULO", "15/03/24", "");
        printer.FechaPorta();
        platform::setDisk(nullptr);
    }
    const QString sheet =
        dir.path() + QStringLiteral("/papel/%1-cheque.txt").arg(documents + 1, 6, 10, QLatin1Char('0'));
    for (auto _ : state) {
        std::optional<kx4132::EmulatedKx41> printer(std::in_place, dir.path());
        printer->IniciaPorta("COM1");
        const qint16 printed =
            printer->ImprimeCheque("001", "1.234,56", "FAVORECIDO", "SAO PAULO", "15/03/24", "");
        printer->FechaPorta();
        state.PauseTiming();
        printer->IniciaPorta("COM1");
        printer->CancelaRel("U");
        printer->FechaPorta();
        printer.reset();
        if (printed != 1 || !QFile::remove(sheet)) {
            state.SkipWithError("the printer did not print on the next sheet");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["documents"] = documents;
}

BENCHMARK(BM_StartUp)->Arg(0)->Arg(kBenchLargeLogRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintCheck)->Arg(0)->Arg(kBenchLargeLogRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpPurge)->Arg(0)->Arg(kBenchLargeLogRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmulatedPrinterPrint)->Arg(0)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
