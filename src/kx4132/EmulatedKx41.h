#pragma once
// A KX41 check printer emulated in a folder: it answers the driver's operations as
// the printer would, keeps the printer's memory in memoria.ini, puts every printed
// document into papel/ as a text file of what the paper shows, remembers papel/'s last
// sheet in papel.ini, and notes each call in diario.log.
#include "platform/FileStamp.h"

#include "kx4132/Kx4132.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace kx4132 {

class EmulatedKx41 : public Driver {
public:
    // The layout a bank without one of its own is printed with.
    static constexpr const char* kFactoryLayout = "004,006,008,010,012,090,005,005,010,040,022,028,042";
    static constexpr int kFaceColumns = 120;
    static constexpr int kFaceLines = 22;

    // The printer's files live in folder, made when first needed; its memory is
    // read back from there. KX4132_FALHA names operations that are to fail.
    explicit EmulatedKx41(const QString& folder);
    ~EmulatedKx41() override;

    qint16 IniciaPorta(const QByteArray& porta) override;
    qint16 FechaPorta() override;
    qint16 TravaDoc(qint16 trava) override;
    qint16 FormataTX(const QByteArray& texto, qint16 modo, qint16 a, qint16 b, qint16 flag,
                     qint16 c) override;
    qint16 NorvalisTX(const QByteArray& comando) override;
    qint16 ComandoTX(const QByteArray& comando, qint16 tamanho) override;
    qint16 ImprimeCheque(const QByteArray& banco, const QByteArray& valor, const QByteArray& favorecido,
                         const QByteArray& cidade, const QByteArray& data, const QByteArray& sexto) override;
    qint16 ImprimeCampoX(qint16 campo, qint16 linha, qint16 coluna, const QByteArray& texto) override;
    qint16 IncluiBanco(const QByteArray& banco, const QByteArray& posicoes) override;
    qint16 IncluiFavorecido(const QByteArray& slot, const QByteArray& nome) override;
    qint16 ExcluiFavorecido(const QByteArray& slot) override;
    qint16 CancelaRel(const QByteArray& qual) override;
    qint16 AlteraMoeda(const QByteArray& singular, const QByteArray& plural) override;
    qint16 MontaValor(const QByteArray& valor, const QByteArray& singular, const QByteArray& plural) override;

    // Operations that are to fail, by name ("FormataTX"), or with the answer to give
    // ("MontaValor=2", "FechaPorta=5"). A bare name answers 0, MontaValor 1. Replaces
    // what KX4132_FALHA set.
    void setFailing(const QStringList& operations);
    QStringList failing() const;

    QString folder() const { return m_folder; }
    QString memoryPath() const;
    QString paperFolder() const;
    QString paperMarkPath() const;
    QString logPath() const;

    bool isPortOpen() const { return m_portOpen; }

    // What the printer's memory holds.
    QString bankLayout(const QByteArray& code) const; // empty when the bank has none
    QString payee(const QString& slot) const;         // empty when the slot is free
    QStringList payeeSlots() const;
    QString currencySingular() const { return m_memory.singular; }
    QString currencyPlural() const { return m_memory.plural; }
    int dateDigits() const { return m_memory.dateDigits; } // 1, 2, 4, or 0 when never set
    // One text per check in the printer's report, oldest first: paper file, bank,
    // amount, payee, city and date, separated by " | ".
    QStringList reportEntries();

private:
    struct ReportEntry {
        QString paper, bank, amount, payee, city, date;
    };
    // The check report as the memory file holds it, a line per check numbered from 1:
    // kept as those bytes, so that a report of many checks is loaded and written again
    // without each check being read. A memory loaded from its file holds only the last
    // line at first; the lines before it are read from the file when they are needed.
    struct Report {
        QByteArray text;       // the lines held, the last ones of the report
        QList<qint64> starts;  // where each held line starts in text
        qsizetype earlier = 0; // lines before the held ones, still only in the file
        qint64 textAt = 0;     // where text starts in the report's bytes
        qsizetype size() const { return earlier + starts.size(); }
        bool isEmpty() const { return size() == 0; }
        bool whole() const { return earlier == 0; }
        static QByteArray line(qsizetype number, const ReportEntry& entry);
        void append(const QByteArray& line);
        void removeLast();
        // The entry of that number from 0, one of the lines held.
        ReportEntry entry(qsizetype index) const;
    };
    struct Memory {
        QMap<QString, QString> banks;  // "001" -> 13 positions
        QMap<QString, QString> payees; // "07" -> name as the printer shows it
        QString singular = QStringLiteral("Real");
        QString plural = QStringLiteral("Reais");
        int dateDigits = 0;
        Report report;
    };
    struct ExtraField {
        int line = 0;
        int column = 0;
        QByteArray text;
    };
    // Text on its way to paper: finished lines, the line being printed and where.
    struct Document {
        QStringList lines;
        QString current;
        int column = 0;
    };

    // Reads the memory file again: its head and the report's last line, or all of it.
    // A file missing is a memory never written, or lost: what is held is all there is.
    // False when the file is there but cannot be read; what is held is then not the
    // memory, and nothing is done with it until the file reads again.
    bool loadMemory(bool whole = false);
    // The whole memory file read and kept, its report whole.
    void loadWholeMemory(const QByteArray& bytes, const std::optional<platform::FileStamp>& before);
    // The memory held is the memory the file holds now: it is read again unless the
    // file is as this printer last read or wrote it. False when it cannot be read.
    bool refreshMemory();
    // The memory refreshed, and the lines of its report not held yet read: from the file
    // when it is as this printer left it, else the memory as the file now holds it.
    bool holdWholeReport();
    // The memory, whole, to be changed and stored; nothing when the file cannot be read.
    std::optional<Memory> memoryToChange();
    // The memory as the lines of bytes give it, whatever their order; the report's
    // lines are written anew.
    static Memory parseMemory(const QByteArray& bytes);
    // Writes the whole memory; the report goes last, one line per check.
    bool saveMemory(const Memory& memory);
    // The memory file is as this printer loaded it or left it, its report last as the
    // printer writes it: a line may be added to it or cut from it.
    bool memoryFileAsWritten() const;
    // The memory file as it stands now is the one the memory held came from.
    void noteMemoryFile(const std::optional<platform::FileStamp>& stamp, bool reportAsWritten);
    // A check joins the report, or the last leaves it: one line written or cut when
    // the file is as this printer left it, else the whole memory written again.
    bool addReportEntry(const ReportEntry& entry);
    bool removeLastReportEntry();
    // The paper folder's last sheet number, and how the folder stood when it was known:
    // while the folder stands so, no sheet came or went but the printer's own.
    struct PaperMark {
        qint64 last = 0;
        platform::FileStamp folder;
    };
    bool sheetTaken(qint64 number) const;
    // The highest sheet number in the paper folder, read whole; the writer's own
    // leftovers there are removed on the way.
    qint64 lastPaperNumber();
    // The mark papel.ini holds, when it reads as one.
    std::optional<PaperMark> storedPaperMark() const;
    // The last sheet is known from the folder as it stands now: from the mark held or
    // the one stored while the folder stands as they say, else by reading the folder.
    bool knowLastSheet();
    // Takes last as the last sheet and stores the mark, telling with the next call
    // when it could not be stored.
    void markLastSheet(qint64 last);
    // The answer a failing operation is to give, when it is to fail.
    std::optional<qint16> forcedAnswer(const QString& operation) const;
    qint16 logged(const QString& call, qint16 answer, const QString& note = QString());
    // The logged answer of an operation that does not run: the port is closed or the
    // operation is to fail.
    std::optional<qint16> refusal(const QString& call, const QString& operation);
    // Writes the memory and answers 1, or 0 when it could not be written.
    qint16 storeMemory(const QString& call, const Memory& memory, const QString& note = QString());
    // Why the memory was not stored: it could not be read, or not be written.
    QString memoryNotStored() const;
    // Runs text through the print head into doc; notes what the control sequences did.
    void feed(Document& doc, const QByteArray& bytes, QStringList& notes);
    qint16 sendText(const QString& call, const QByteArray& bytes);
    bool printDocument(const Document& doc, QString* fileName);
    bool writePaper(const QString& kind, const QStringList& lines, QString* fileName);
    bool ensureFolder() const;

    QString m_folder;
    Memory m_memory;
    // What the memory file looked like after this printer loaded or wrote it, so that
    // a change by anyone else is noticed before a line is added to it or taken from it.
    std::optional<platform::FileStamp> m_memoryStamp;
    // What the memory file looked like when the memory held was read from it or written
    // to it, whatever its shape: while it looks so, the memory held is the file's.
    // Nothing when it is to be read again, or was missing.
    std::optional<platform::FileStamp> m_memorySeen;
    // The memory file is there but could not be read: the memory held is not its.
    bool m_memoryUnreadable = false;
    qint64 m_reportOffset = 0; // where the report's lines start in the memory file
    std::optional<PaperMark> m_paper;
    // What could not be kept, told in the diary with the call that ends.
    QString m_untold;
    QStringList m_failing;
    bool m_portOpen = false;
    // A document of the cycle did not reach the paper: the cycle did not end well.
    bool m_paperLost = false;
    int m_mode = 3;
    bool m_inverted = false;
    std::optional<Document> m_held;
    QMap<int, ExtraField> m_extraFields;
};

} // namespace kx4132
