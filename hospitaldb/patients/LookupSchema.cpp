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

// Step 1: indexes of the look-ups on the patient files (open registrations, walk-ins by the day they
// registered). Step 2: the names of the current stays. Step 3: patients by name with their numbers.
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
    };
    m.registerProcedures = registerLookupProcedures;
    return m;
}

} // namespace hdb
