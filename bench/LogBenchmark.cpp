// Work whose cost must not grow with the log or the printer's past: the main window's
// start-up, the first check printed after it (Return on "Insira o Documento."), the
// start-up purge with nothing old, and the emulated printer's first print after many
// documents; and the start-up purge deleting a hundred thousand old checks. Each timed
// once, the first of its kind in a fresh process (Samples.h).
#include "BenchDatabase.h"
#include "BenchSupport.h"
#include "Samples.h"
#include "foundation/Database.h"
#include "foundation/Globals.h"
#include "foundation/Purges.h"
#include "foundation/WordsAndDates.h"
#include "issuing/Main.h"
#include "kx4132/EmulatedKx41.h"
#include "platform/FileWrite.h"
#include "platform/MessageBox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVector>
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

bool prepareLog(int rows) {
    return !benchFolder(rows).isEmpty();
}

// The main window loaded as the program loads it, until it is idle.
bool startUp(int rows, SampleClock& clock) {
    if (!useBenchFolder(rows)) return false;
    answerBoxesUnattended();
    BenchPrinter printer;
    settle();
    clock.start();
    Main* main = loadMain();
    clock.stop();
    closeMain();
    return main != nullptr;
}

// The first check printed and logged from the main window after it loaded, on an
// empty printer; the row is taken out again afterwards so that the log keeps its size.
bool printCheck(int rows, SampleClock& clock) {
    if (!useBenchFolder(rows)) return false;
    answerBoxesUnattended();
    BenchPrinter printer;
    Main* main = loadMain();
    if (!main) return false;
    const char* fields[][2] = {{"0", "001"},       {"1", "1.234,56"}, {"2", "FAVORECIDO"},
                               {"3", "SAO PAULO"}, {"4", "15/03/24"}, {"6", "123456"}};
    for (const auto& [field, text] : fields)
        main->Text1(QByteArray(field).toInt())->setText(QString::fromLatin1(text));
    main->CheckBox()->setChecked(true);
    clock.start();
    main->EmiteCheque();
    settle();
    clock.stop();
    QSqlQuery q(BancoDados());
    const bool logged =
        q.exec(QStringLiteral("DELETE FROM Log WHERE rowid = (SELECT max(rowid) FROM Log)")) &&
        q.numRowsAffected() == 1;
    closeMain();
    return logged;
}

// The start-up purge over checks all too old, timed from the operator's Yes.
class YesStartsTheClock : public platform::MessageBoxSeam {
public:
    explicit YesStartsTheClock(SampleClock& clock) : m_clock(clock) {}
    int show(const QString&, int, const QString&) override {
        m_clock.start();
        return platform::vbYes;
    }

private:
    SampleClock& m_clock;
};

bool purgeOldChecks(int rows, SampleClock& clock) {
    QTemporaryDir copy;
    if (!useFolder(workingCopy(oldChecksFolder(rows), copy), true)) return false;
    CarregaDataAtual();
    YesStartsTheClock yes(clock);
    platform::setMessageBoxes(&yes);
    ExcluiChequesAntigos();
    clock.stop();
    platform::setMessageBoxes(nullptr);
    QSqlQuery left(BancoDados());
    if (!left.exec(QStringLiteral("SELECT count(*) FROM Log")) || !left.next()) return false;
    clock.setLines(left.value(0).toDouble());
    return left.value(0).toInt() == 0;
}

// The first check a printer prints after it starts, holding documents documents: its
// memory loaded, its next sheet found, the face put on paper. The report line is taken
// out again afterwards, so that every process starts with as many checks; the sheet
// stays as the printer left it, for a sheet taken away by hand would have the printer
// read its paper folder again.
bool printerFirstPrint(int documents, SampleClock& clock) {
    const QString folder = printerFolder(documents);
    if (folder.isEmpty()) return false;
    clock.start();
    std::optional<kx4132::EmulatedKx41> printer(std::in_place, folder + QStringLiteral("/KX41PRN"));
    printer->IniciaPorta("COM1");
    const qint16 printed =
        printer->ImprimeCheque("001", "1.234,56", "FAVORECIDO", "SAO PAULO", "15/03/24", "");
    printer->FechaPorta();
    clock.stop();
    printer->IniciaPorta("COM1");
    const qint16 dropped = printer->CancelaRel("U");
    printer->FechaPorta();
    return printed == 1 && dropped == 1;
}

const bool registered = [] {
    defineMeasurement("BM_StartUp", {prepareLog, startUp});
    registerGroup({{"BM_StartUp", 0}, {"BM_StartUp", kBenchLargeLogRows}});
    defineMeasurement("BM_PrintCheck", {prepareLog, printCheck});
    registerGroup({{"BM_PrintCheck", 0}, {"BM_PrintCheck", kBenchLargeLogRows}});
    defineMeasurement("BM_PurgeOldChecks",
                      {[](int rows) { return !oldChecksFolder(rows).isEmpty(); }, purgeOldChecks});
    registerGroup({{"BM_PurgeOldChecks", kBenchLogRows}});
    defineMeasurement("BM_EmulatedPrinterPrint",
                      {[](int documents) { return !printerFolder(documents).isEmpty(); }, printerFirstPrint});
    registerGroup({{"BM_EmulatedPrinterPrint", 0}, {"BM_EmulatedPrinterPrint", 20000}});
    return true;
}();

// The start-up purge alone, with no check old enough.
void BM_StartUpPurge(benchmark::State& state) {
    if (!useBenchFolder(int(state.range(0)))) state.SkipWithError("no benchmark folder");
    for (auto _ : state)
        ExcluiChequesAntigos();
}

BENCHMARK(BM_StartUpPurge)->Arg(0)->Arg(kBenchLargeLogRows)->Unit(benchmark::kMillisecond);

} // namespace
