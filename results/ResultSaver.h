#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace qdb {
class Database;
}

// The result save, without a window: the header (sp_pulmosaveresult), the values (the layout's
// statement) and, for a new result, the status step (the request, its nurse communication file row
// and its nurse log book row to "W"), in one transaction. Checks come first, before the
// transaction: nothing asks the user inside it.
namespace results {

// The results written while one dispatch (OpenResultForm) runs: the second window of a chain may
// find the header the first wrote. Outside a dispatch nothing is kept.
class ChainScope {
public:
    ChainScope();
    ~ChainScope();
    ChainScope(const ChainScope&) = delete;
    ChainScope& operator=(const ChainScope&) = delete;
    static bool wrote(const QString& requestNum);
    static void noteWritten(const QString& requestNum);
};

// The header's arguments as the window holds them.
struct ResultHeaderInput {
    QString hospNum; // PatHospNum
    QString idNum; // PatIdNum
    QString requestNum; // the request number box
    QString itemID; // ExamItemID
    QString transDate; // the "Trans. Date" box
    QString resultDate; // the "Result Date" box
    QString patientType; // RequestPatientType
    QString user; // who the save records
    QString doctorCode; // DoctorCode
    QString resultText; // the header's result text
};

// The status step of a new result: the three rows it moves to "W".
struct StatusStepInput {
    QString patientType;
    QString itemID;
    QString patIdNum; // the nurse communication file's patient number
    QString admissionBox; // the log book's patient number: the "Admission No." box
    QString nurseRequestNum;
    QString resultDate; // the log book's result date (the "Result Date" box)
    QString user; // the log book's resultby
};

struct ResultSaveInput {
    QString layout; // the window that saves (stored with the result)
    ResultHeaderInput header;
    QString valuesProcedure = QStringLiteral("Clinical_Area..sp_PulmoSaveEntry");
    QStringList valuesArguments; // after the first argument
    QString valuesFirstArgument; // "" : the save mode; else sent as it is ("1")
    bool newResult = false; // ShowRecord False: the status step runs
    StatusStepInput status;
    // A header that exists already may be rewritten: the saved result is open, this window or its
    // chain wrote it, or the user agreed to replace it. Otherwise a header found at the save refuses
    // the save (another workstation saved it since the window checked).
    bool headerMayExist = false;
    // The window whose saved result the user agreed to replace ("" : none). A result another window
    // saved is written over only when it is that one's, as the transaction finds it.
    QString replacesLayout;
};

struct ResultSaveOutcome {
    bool saved = false;
    QString saveMode; // "0" new header, "1" rewritten
    QString refusal; // why nothing was saved (a message for the user)
};

// The result date's refusal ("" when it reads as a date).
QString checkResultDate(const QString& resultDate);

// True when the request has a saved header.
bool headerExists(qdb::Database& db, const QString& requestNum);

// Checks, then one transaction: the request's status and the stored result's window read again,
// save mode, another window's result emptied when it is replaced (nothing of it stays), header,
// values, layout, status step (new results), commit. A refusal writes nothing; a failing statement throws and rolls
// everything back.
ResultSaveOutcome saveResult(qdb::Database& db, const ResultSaveInput& in);

// "  Print Only": the status step alone, in its own transaction (nothing for a saved result). The
// refusal ("" when done) when the request was revoked or removed meanwhile: nothing is written.
QString saveStatusOnly(qdb::Database& db, bool newResult, const QString& requestNum, const StatusStepInput& status);

// Why a result may not be saved for a request found in `status` (nullopt: no request row) by the
// save's transaction; "" when it may. A new result needs its request charged ("X") or resulted ("W":
// the first window of a chain, "  Print Only"); a saved result reopened needs it resulted.
QString requestStatusRefusal(const std::optional<QString>& status, bool newResult);

// The refusal of a save whose header appeared after the window checked.
QString replacedMeanwhileText();
// The question asked before a new result replaces a result saved elsewhere.
QString replaceQuestionText();

// The window that saved the request's result, as stored with it (nullopt: no result is stored; "":
// saved before results named their window).
std::optional<QString> storedLayout(qdb::Database& db, const QString& requestNum);
// The question asked before a save replaces the result another window saved (`window` that one).
QString replaceOtherWindowQuestion(const QString& window);
// The refusal of a save over another window's result the user did not agree to replace.
QString otherWindowSavedMeanwhileText(const QString& window);
// Why a window's form prints nothing for a result another window saved.
QString otherWindowNotPrintedText(const QString& window);
// What a window opened on a result another window saved says, in the window, of its empty boxes.
QString otherWindowNotShownText(const QString& window);

} // namespace results
