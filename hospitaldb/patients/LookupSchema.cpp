#include "hospitaldb/patients/Patients.h"

namespace hdb {

using qdb::Database;

// The names of the current stays (admitted patients, open out-patient registrations), kept by
// triggers as the stays and the patients change: a name search over the patients who are in reads
// a few thousand names, not the hospital's million.
static void createStayNames(Database& db)
{
    db.execScript(R"(
CREATE TABLE CLINICAL_AREA..tbLookupStay(
    Kind      TEXT NOT NULL,                  -- "I" admission, "O" out-patient registration
    IdNum     TEXT NOT NULL COLLATE NOCASE,
    HospNum   TEXT NOT NULL COLLATE NOCASE,
    LastName  TEXT COLLATE NOCASE,
    FirstName TEXT COLLATE NOCASE,
    PRIMARY KEY (Kind, IdNum));
CREATE INDEX ix_tbLookupStay_Name ON CLINICAL_AREA..tbLookupStay(Kind, LastName, FirstName);
CREATE INDEX ix_tbLookupStay_HospNum ON CLINICAL_AREA..tbLookupStay(HospNum);
)");
    // A trigger is one statement with statements inside: each goes on its own.
    const char* const triggers[] = {
        R"(CREATE TRIGGER trg_LookupStay_AdmissionIn AFTER INSERT ON PATIENT_DATA..tbPatient WHEN NEW.DcrDate IS NULL
BEGIN
    INSERT OR REPLACE INTO CLINICAL_AREA..tbLookupStay(Kind, IdNum, HospNum, LastName, FirstName)
    VALUES('I', NEW.IdNum, NEW.HospNum,
           (SELECT LastName FROM PATIENT_DATA..tbMaster WHERE HospNum = NEW.HospNum),
           (SELECT FirstName FROM PATIENT_DATA..tbMaster WHERE HospNum = NEW.HospNum));
END;)",
        R"(CREATE TRIGGER trg_LookupStay_AdmissionChange AFTER UPDATE OF IdNum, HospNum, DcrDate ON PATIENT_DATA..tbPatient
BEGIN
    DELETE FROM CLINICAL_AREA..tbLookupStay WHERE Kind = 'I' AND IdNum = OLD.IdNum;
    INSERT OR REPLACE INTO CLINICAL_AREA..tbLookupStay(Kind, IdNum, HospNum, LastName, FirstName)
    SELECT 'I', NEW.IdNum, NEW.HospNum,
           (SELECT LastName FROM PATIENT_DATA..tbMaster WHERE HospNum = NEW.HospNum),
           (SELECT FirstName FROM PATIENT_DATA..tbMaster WHERE HospNum = NEW.HospNum)
    WHERE NEW.DcrDate IS NULL;
END;)",
        R"(CREATE TRIGGER trg_LookupStay_AdmissionOut AFTER DELETE ON PATIENT_DATA..tbPatient
BEGIN
    DELETE FROM CLINICAL_AREA..tbLookupStay WHERE Kind = 'I' AND IdNum = OLD.IdNum;
END;)",
        R"(CREATE TRIGGER trg_LookupStay_RegistrationIn AFTER INSERT ON PATIENT_DATA..tbOutPatient WHEN NEW.DcrDate IS NULL
BEGIN
    INSERT OR REPLACE INTO CLINICAL_AREA..tbLookupStay(Kind, IdNum, HospNum, LastName, FirstName)
    VALUES('O', NEW.IdNum, NEW.HospNum,
           (SELECT LastName FROM PATIENT_DATA..tbMaster WHERE HospNum = NEW.HospNum),
           (SELECT FirstName FROM PATIENT_DATA..tbMaster WHERE HospNum = NEW.HospNum));
END;)",
        R"(CREATE TRIGGER trg_LookupStay_RegistrationChange AFTER UPDATE OF IdNum, HospNum, DcrDate ON PATIENT_DATA..tbOutPatient
BEGIN
    DELETE FROM CLINICAL_AREA..tbLookupStay WHERE Kind = 'O' AND IdNum = OLD.IdNum;
    INSERT OR REPLACE INTO CLINICAL_AREA..tbLookupStay(Kind, IdNum, HospNum, LastName, FirstName)
    SELECT 'O', NEW.IdNum, NEW.HospNum,
           (SELECT LastName FROM PATIENT_DATA..tbMaster WHERE HospNum = NEW.HospNum),
           (SELECT FirstName FROM PATIENT_DATA..tbMaster WHERE HospNum = NEW.HospNum)
    WHERE NEW.DcrDate IS NULL;
END;)",
        R"(CREATE TRIGGER trg_LookupStay_RegistrationOut AFTER DELETE ON PATIENT_DATA..tbOutPatient
BEGIN
    DELETE FROM CLINICAL_AREA..tbLookupStay WHERE Kind = 'O' AND IdNum = OLD.IdNum;
END;)",
        R"(CREATE TRIGGER trg_LookupStay_PatientIn AFTER INSERT ON PATIENT_DATA..tbMaster
BEGIN
    UPDATE CLINICAL_AREA..tbLookupStay SET LastName = NEW.LastName, FirstName = NEW.FirstName
    WHERE HospNum = NEW.HospNum;
END;)",
        R"(CREATE TRIGGER trg_LookupStay_PatientChange AFTER UPDATE OF HospNum, LastName, FirstName ON PATIENT_DATA..tbMaster
BEGIN
    UPDATE CLINICAL_AREA..tbLookupStay SET HospNum = NEW.HospNum, LastName = NEW.LastName, FirstName = NEW.FirstName
    WHERE HospNum = OLD.HospNum;
END;)",
    };
    for (const char* t : triggers)
        db.exec(QString::fromLatin1(t));
    db.execScript(R"(INSERT INTO CLINICAL_AREA..tbLookupStay(Kind, IdNum, HospNum, LastName, FirstName)
SELECT 'I', a.IdNum, a.HospNum, m.LastName, m.FirstName
FROM PATIENT_DATA..tbPatient a LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = a.HospNum WHERE a.DcrDate IS NULL;
INSERT INTO CLINICAL_AREA..tbLookupStay(Kind, IdNum, HospNum, LastName, FirstName)
SELECT 'O', o.IdNum, o.HospNum, m.LastName, m.FirstName
FROM PATIENT_DATA..tbOutPatient o LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = o.HospNum WHERE o.DcrDate IS NULL;
)");
}

// Every stay (admissions "I", out-patient registrations "O", open or closed) under its patient's
// name, with the columns the choosers list, kept by triggers as the stays and the patients change.
// The table is kept in the choosers' order (name, kind, hospital number, latest stay first), so a
// search by a name prefix reads one range of it, in order, and nothing else: "every stay of the
// name" no longer walks the patients of that name and looks up each one's stays.
// A stay whose patient has no record yet is not in it until the record is written.
static void createEveryStay(Database& db)
{
    db.execScript(R"(
CREATE TABLE CLINICAL_AREA..tbLookupEveryStay(
    Kind        TEXT NOT NULL,                -- "I" admission, "O" out-patient registration
    LastName    TEXT NOT NULL COLLATE NOCASE,
    FirstName   TEXT NOT NULL COLLATE NOCASE,
    HospNum     TEXT NOT NULL COLLATE NOCASE, -- as the stay has it
    AdmDate     TEXT NOT NULL,
    IdNum       TEXT NOT NULL COLLATE NOCASE,
    MiddleName  TEXT,
    Sex         TEXT,
    BirthDate   TEXT,
    CivilStatus TEXT,
    HouseStreet TEXT,
    Barangay    TEXT,
    Town        TEXT,
    Province    TEXT,
    DcrDate     TEXT,
    BillingDate TEXT,
    AccountNum  TEXT COLLATE NOCASE,
    RoomID      TEXT COLLATE NOCASE,          -- admissions only
    PRIMARY KEY (Kind, LastName, FirstName, HospNum, AdmDate DESC, IdNum)) WITHOUT ROWID;
CREATE UNIQUE INDEX ux_tbLookupEveryStay_IdNum ON CLINICAL_AREA..tbLookupEveryStay(Kind, IdNum);
)");
    // The row of a stay from its patient's record: `stay` is the stay's row (NEW or s), `m` the
    // patient's (m or NEW).
    const auto row = [](const QString& kind, const QString& stay, const QString& m) {
        return QStringLiteral(
                   "INSERT INTO CLINICAL_AREA..tbLookupEveryStay(Kind, LastName, FirstName, HospNum, AdmDate, IdNum, "
                   "MiddleName, Sex, BirthDate, CivilStatus, HouseStreet, Barangay, Town, Province, DcrDate, BillingDate, "
                   "AccountNum, RoomID) SELECT '%1', %3.LastName, %3.FirstName, %2.HospNum, %2.AdmDate, %2.IdNum, "
                   "%3.MiddleName, %3.Sex, %3.BirthDate, %3.CivilStatus, %3.HouseStreet, %3.Barangay, %3.Town, %3.Province, "
                   "%2.DcrDate, %2.BillingDate, %2.AccountNum, %4")
            .arg(kind, stay, m, kind == QLatin1String("I") ? stay + QStringLiteral(".RoomID") : QStringLiteral("NULL"));
    };
    struct StayTable {
        const char* kind;
        const char* table;
        const char* name;
        const char* columns; // the columns the table copies
    };
    const StayTable stays[] = {
        {"I", "PATIENT_DATA..tbPatient", "Admission", "IdNum, HospNum, AdmDate, DcrDate, BillingDate, AccountNum, RoomID"},
        {"O", "PATIENT_DATA..tbOutPatient", "Registration", "IdNum, HospNum, AdmDate, DcrDate, BillingDate, AccountNum"},
    };
    QStringList triggers;
    for (const StayTable& st : stays) {
        const QString kind = QString::fromLatin1(st.kind);
        const QString table = QString::fromLatin1(st.table);
        const QString name = QString::fromLatin1(st.name);
        // A stay written again over itself (INSERT OR REPLACE) finds its old row gone first.
        const QString put =
            QStringLiteral("DELETE FROM CLINICAL_AREA..tbLookupEveryStay WHERE Kind = '%1' AND IdNum = NEW.IdNum;\n"
                           "    %2 FROM PATIENT_DATA..tbMaster m WHERE m.HospNum = NEW.HospNum AND NEW.IdNum IS NOT NULL;")
                .arg(kind, row(kind, QStringLiteral("NEW"), QStringLiteral("m")));
        triggers << QStringLiteral("CREATE TRIGGER trg_LookupEveryStay_%1In AFTER INSERT ON %2\nBEGIN\n    %3\nEND;")
                        .arg(name, table, put);
        triggers << QStringLiteral("CREATE TRIGGER trg_LookupEveryStay_%1Change AFTER UPDATE OF %2 ON %3\nBEGIN\n"
                                   "    DELETE FROM CLINICAL_AREA..tbLookupEveryStay WHERE Kind = '%4' AND IdNum = OLD.IdNum;\n"
                                   "    %5\nEND;")
                        .arg(name, QString::fromLatin1(st.columns), table, kind, put);
        triggers << QStringLiteral(
                        "CREATE TRIGGER trg_LookupEveryStay_%1Out AFTER DELETE ON %2\nBEGIN\n"
                        "    DELETE FROM CLINICAL_AREA..tbLookupEveryStay WHERE Kind = '%3' AND IdNum = OLD.IdNum;\nEND;")
                        .arg(name, table, kind);
    }
    // A patient's record written, changed or removed: the rows of the stays under the hospital
    // numbers concerned are taken out, then the stays of the record as it is now are put back.
    const auto takeOut = [](const QString& hospNums) {
        return QStringLiteral("DELETE FROM CLINICAL_AREA..tbLookupEveryStay WHERE Kind = 'I' AND IdNum IN "
                              "(SELECT IdNum FROM PATIENT_DATA..tbPatient WHERE HospNum IN (%1));\n"
                              "    DELETE FROM CLINICAL_AREA..tbLookupEveryStay WHERE Kind = 'O' AND IdNum IN "
                              "(SELECT IdNum FROM PATIENT_DATA..tbOutPatient WHERE HospNum IN (%1));")
            .arg(hospNums);
    };
    const QString putBack =
        row(QStringLiteral("I"), QStringLiteral("s"), QStringLiteral("NEW")) +
        QStringLiteral(" FROM PATIENT_DATA..tbPatient s WHERE s.HospNum = NEW.HospNum AND s.IdNum IS NOT NULL;\n    ") +
        row(QStringLiteral("O"), QStringLiteral("s"), QStringLiteral("NEW")) +
        QStringLiteral(" FROM PATIENT_DATA..tbOutPatient s WHERE s.HospNum = NEW.HospNum AND s.IdNum IS NOT NULL;");
    // (a record written before any stay of its number, the usual case, has nothing to do)
    triggers << QStringLiteral("CREATE TRIGGER trg_LookupEveryStay_PatientIn AFTER INSERT ON PATIENT_DATA..tbMaster\n"
                               "WHEN EXISTS (SELECT 1 FROM PATIENT_DATA..tbPatient WHERE HospNum = NEW.HospNum)\n"
                               "  OR EXISTS (SELECT 1 FROM PATIENT_DATA..tbOutPatient WHERE HospNum = NEW.HospNum)\nBEGIN\n"
                               "    %1\n    %2\nEND;")
                    .arg(takeOut(QStringLiteral("NEW.HospNum")), putBack);
    triggers << QStringLiteral("CREATE TRIGGER trg_LookupEveryStay_PatientChange AFTER UPDATE OF HospNum, LastName, FirstName, "
                               "MiddleName, Sex, BirthDate, CivilStatus, HouseStreet, Barangay, Town, Province "
                               "ON PATIENT_DATA..tbMaster\nBEGIN\n    %1\n    %2\nEND;")
                    .arg(takeOut(QStringLiteral("OLD.HospNum, NEW.HospNum")), putBack);
    triggers << QStringLiteral("CREATE TRIGGER trg_LookupEveryStay_PatientOut AFTER DELETE ON PATIENT_DATA..tbMaster\nBEGIN\n"
                               "    %1\nEND;")
                    .arg(takeOut(QStringLiteral("OLD.HospNum")));
    for (const QString& t : triggers)
        db.exec(t);

    // The stays already there, written in the table's order.
    db.exec(row(QStringLiteral("I"), QStringLiteral("s"), QStringLiteral("m")) +
            QStringLiteral(" FROM PATIENT_DATA..tbPatient s JOIN PATIENT_DATA..tbMaster m ON m.HospNum = s.HospNum "
                           "WHERE s.IdNum IS NOT NULL ORDER BY m.LastName, m.FirstName, s.HospNum, s.AdmDate DESC, s.IdNum"));
    db.exec(row(QStringLiteral("O"), QStringLiteral("s"), QStringLiteral("m")) +
            QStringLiteral(" FROM PATIENT_DATA..tbOutPatient s JOIN PATIENT_DATA..tbMaster m ON m.HospNum = s.HospNum "
                           "WHERE s.IdNum IS NOT NULL ORDER BY m.LastName, m.FirstName, s.HospNum, s.AdmDate DESC, s.IdNum"));
}

// Step 1: indexes of the look-ups on the patient files (open registrations, walk-ins by the day they
// registered). Step 2: the names of the current stays. Step 3: patients by name with their numbers.
// Step 4: every stay by its patient's name, with the columns the choosers list.
Module lookupModule()
{
    Module m;
    m.name = "lookup";
    m.steps = {
        [](Database& db) {
            db.execScript(R"(
CREATE INDEX ix_tbOutPatient_Open ON PATIENT_DATA..tbOutPatient(HospNum) WHERE DcrDate IS NULL;
CREATE INDEX ix_tbCashPatient_RegDate ON PATIENT_DATA..tbCashPatient(RegDate);
)");
        },
        createStayNames,
        [](Database& db) {
            // every registration by name: the patients of the name in name order, with their
            // hospital numbers, from the index alone
            db.execScript("CREATE INDEX ix_tbMaster_NameHospNum ON PATIENT_DATA..tbMaster(LastName, FirstName, HospNum);");
        },
        createEveryStay,
    };
    m.registerProcedures = registerLookupProcedures;
    return m;
}

} // namespace hdb
