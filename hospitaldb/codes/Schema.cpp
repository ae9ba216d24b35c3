/*
 * Creates the department's code and stock tables and assembles them into the "codes" module, whose
 * steps run in the listed order, each one relying on what the steps before it made. The first step
 * lays down every table in one script; later steps add exam fields and the laser table, rebuild
 * the stock card without its item key, and add a date index. The demo callback fills sample rows
 * after the schema exists, and the exam-master values come last because they update exam rows
 * already present.
 */
#include "hospitaldb/codes/Codes.h"

#include <QRegularExpression>

// Master codes of the department and the stock it charges: exams and other-section items with their
// rates, revenue codes, stock items with prices, status and stock per location, the stock card,
// dosages, civil statuses and towns with their zip codes.
namespace hdb {

namespace {

void createTables(qdb::Database& db)
{
    // The doctor first-name index inside this script needs tbCoDoctor to exist already, or the
    // whole script fails at that statement.
    db.execScript(R"(
CREATE TABLE BUILD_FILE..tbCoQelExam(
    QelExamID   TEXT PRIMARY KEY COLLATE NOCASE,
    QelExam     TEXT NOT NULL,
    RevenueID   TEXT NOT NULL DEFAULT 'PA' COLLATE NOCASE,
    FixRate     TEXT NOT NULL DEFAULT 'Y',
    RateA REAL NOT NULL DEFAULT 0, RateB REAL NOT NULL DEFAULT 0, RateC REAL NOT NULL DEFAULT 0,
    RateD REAL NOT NULL DEFAULT 0, RateE REAL NOT NULL DEFAULT 0, RateF REAL NOT NULL DEFAULT 0,
    RateG REAL NOT NULL DEFAULT 0, RateH REAL NOT NULL DEFAULT 0, RateI REAL NOT NULL DEFAULT 0,
    Outpatient  REAL NOT NULL DEFAULT 0,
    HMORateA REAL, HMORateB REAL, HMORateC REAL, HMORateD REAL, HMORateE REAL,
    HMORateF REAL, HMORateG REAL, HMORateH REAL, HMORateI REAL,
    HMOICURate  REAL,
    IcuRate     REAL,
    Formtype    TEXT NOT NULL DEFAULT '',
    Active      INTEGER NOT NULL DEFAULT 1);
CREATE INDEX ix_tbCoQelExam_Name ON BUILD_FILE..tbCoQelExam(RevenueID, QelExam COLLATE NOCASE);
CREATE INDEX ix_tbCoQelExam_NameOnly ON BUILD_FILE..tbCoQelExam(QelExam COLLATE NOCASE);

CREATE TABLE BUILD_FILE..tbCoOtherRevenue(
    OtherRevenueID TEXT PRIMARY KEY COLLATE NOCASE,
    OtherRevenue   TEXT NOT NULL,
    RevenueID      TEXT NOT NULL COLLATE NOCASE,
    FixRate        TEXT NOT NULL DEFAULT 'Y',
    RateA REAL NOT NULL DEFAULT 0, RateB REAL NOT NULL DEFAULT 0, RateC REAL NOT NULL DEFAULT 0,
    RateD REAL NOT NULL DEFAULT 0, RateE REAL NOT NULL DEFAULT 0, RateF REAL NOT NULL DEFAULT 0,
    RateG REAL NOT NULL DEFAULT 0, RateH REAL NOT NULL DEFAULT 0, RateI REAL NOT NULL DEFAULT 0,
    Outpatient     REAL NOT NULL DEFAULT 0,
    Active         INTEGER NOT NULL DEFAULT 1);
CREATE INDEX ix_tbCoOtherRevenue_Name ON BUILD_FILE..tbCoOtherRevenue(RevenueID, OtherRevenue COLLATE NOCASE);
CREATE INDEX ix_tbCoOtherRevenue_NameOnly ON BUILD_FILE..tbCoOtherRevenue(OtherRevenue COLLATE NOCASE);

CREATE TABLE BUILD_FILE..tbCoRevenueCode(
    RevenueID          TEXT PRIMARY KEY COLLATE NOCASE,
    Revenue            TEXT NOT NULL,
    PAActive           TEXT NOT NULL DEFAULT 'N',
    StockCardRevenueID TEXT COLLATE NOCASE,
    LocationID         TEXT,
    InvCode            TEXT,
    WithItems          TEXT NOT NULL DEFAULT 'N',
    SearchInventory    INTEGER NOT NULL DEFAULT 0);
CREATE INDEX ix_tbCoRevenueCode_StockCard ON BUILD_FILE..tbCoRevenueCode(StockCardRevenueID, PAActive);
CREATE INDEX ix_tbCoRevenueCode_Name ON BUILD_FILE..tbCoRevenueCode(Revenue COLLATE NOCASE);

CREATE TABLE INVENTORY..tbInvLocation(
    LocationID TEXT PRIMARY KEY COLLATE NOCASE,
    Location   TEXT NOT NULL);

CREATE TABLE INVENTORY..tbInvGeneric(
    GenericID          TEXT PRIMARY KEY COLLATE NOCASE,
    GenericName        TEXT NOT NULL,
    ClassificationName TEXT NOT NULL DEFAULT '');
CREATE INDEX ix_tbInvGeneric_Name ON INVENTORY..tbInvGeneric(GenericName COLLATE NOCASE);

CREATE TABLE INVENTORY..tbInvMaster(
    ItemID          TEXT PRIMARY KEY COLLATE NOCASE,
    ItemName        TEXT NOT NULL,
    GenericID       TEXT COLLATE NOCASE REFERENCES "INVENTORY.tbInvGeneric"(GenericID),
    ItemType        TEXT NOT NULL DEFAULT 'CS',   -- 'PH' medicine, 'CS' supply
    Unit            TEXT NOT NULL DEFAULT '',
    SellingPriceIn  REAL NOT NULL DEFAULT 0,
    SellingPriceOut REAL NOT NULL DEFAULT 0,
    Inactive        INTEGER NOT NULL DEFAULT 0);
CREATE INDEX ix_tbInvMaster_Name ON INVENTORY..tbInvMaster(ItemName COLLATE NOCASE);
CREATE INDEX ix_tbInvMaster_Generic ON INVENTORY..tbInvMaster(GenericID);

CREATE TABLE INVENTORY..tbInvent(
    ItemID     TEXT NOT NULL COLLATE NOCASE REFERENCES "INVENTORY.tbInvMaster"(ItemID),
    LocationID TEXT NOT NULL COLLATE NOCASE,
    OnHand     REAL NOT NULL DEFAULT 0,
    PRIMARY KEY(ItemID, LocationID));
CREATE INDEX ix_tbInvent_Location ON INVENTORY..tbInvent(LocationID, ItemID);

CREATE TABLE INVENTORY..tbInvStockCard(
    StockCardID   INTEGER PRIMARY KEY,
    TransDate     TEXT NOT NULL,      -- server time of the save of the movement
    StatedDate    TEXT NOT NULL DEFAULT '',  -- the date text the poster sent
    HospNum       TEXT NOT NULL DEFAULT '',
    IdNum         TEXT NOT NULL DEFAULT '',
    ItemID        TEXT NOT NULL COLLATE NOCASE REFERENCES "INVENTORY.tbInvMaster"(ItemID),
    RefNum        TEXT NOT NULL DEFAULT '',
    Quantity      REAL NOT NULL,
    QuantityIn    REAL NOT NULL DEFAULT 0,
    Amount        REAL NOT NULL DEFAULT 0,
    UserID        TEXT NOT NULL DEFAULT '',
    Dosage        TEXT NOT NULL DEFAULT '',
    Remarks       TEXT NOT NULL DEFAULT '',
    LocationID    TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    RequestNum    TEXT NOT NULL DEFAULT '',
    RoomID        TEXT NOT NULL DEFAULT '',
    UnitCost      REAL NOT NULL DEFAULT 0,
    RevenueID     TEXT NOT NULL DEFAULT '',
    InventoryCode TEXT NOT NULL DEFAULT '',
    OrNum         TEXT NOT NULL DEFAULT '',
    LotNo         TEXT,
    ExpiryDate    TEXT,
    Batch         TEXT,
    TransType     TEXT NOT NULL DEFAULT 'O',
    BalanceAfter  REAL);                  -- on hand at the location after the movement (null: no stock row)
CREATE INDEX ix_tbInvStockCard_Item ON INVENTORY..tbInvStockCard(ItemID, LocationID, TransDate);
CREATE INDEX ix_tbInvStockCard_IdNum ON INVENTORY..tbInvStockCard(IdNum);
CREATE INDEX ix_tbInvStockCard_RefNum ON INVENTORY..tbInvStockCard(RefNum);

-- The code search finds doctors by first name too (as request windows write them back).
CREATE INDEX ix_tbCoDoctor_FirstName ON BUILD_FILE..tbCoDoctor(FirstName COLLATE NOCASE);

CREATE TABLE BUILD_FILE..tbCoDosage(
    DosageID  TEXT PRIMARY KEY COLLATE NOCASE,
    Dosage    TEXT NOT NULL,
    Frequency REAL NOT NULL DEFAULT 1);
CREATE INDEX ix_tbCoDosage_Name ON BUILD_FILE..tbCoDosage(Dosage COLLATE NOCASE);

CREATE TABLE BUILD_FILE..tbCoCivilStatus(
    CivilStatusID TEXT PRIMARY KEY COLLATE NOCASE,
    CivilStatus   TEXT NOT NULL);
CREATE INDEX ix_tbCoCivilStatus_Name ON BUILD_FILE..tbCoCivilStatus(CivilStatus COLLATE NOCASE);

CREATE TABLE BUILD_FILE..tbCoTown(
    TownID   INTEGER PRIMARY KEY,
    ZipCode  TEXT NOT NULL COLLATE NOCASE,
    Town     TEXT NOT NULL,
    Province TEXT NOT NULL DEFAULT '');
CREATE INDEX ix_tbCoTown_Zip ON BUILD_FILE..tbCoTown(ZipCode);
CREATE INDEX ix_tbCoTown_Name ON BUILD_FILE..tbCoTown(Town COLLATE NOCASE, Province COLLATE NOCASE);
CREATE INDEX ix_tbCoTown_Province ON BUILD_FILE..tbCoTown(Province COLLATE NOCASE);
CREATE UNIQUE INDEX ux_tbCoTown_Place ON BUILD_FILE..tbCoTown(Town COLLATE NOCASE, Province COLLATE NOCASE, ZipCode);
)");
}

// The stock card also carries the department's equipment and oxygen movements, whose items are
// other-revenue items, not inventory items: the item is checked by the posting (the drug component)
// instead of a key to the inventory master alone. SQLite changes a key only by copying the table: the
// copy is made from the table's own definition without that key, and its indexes are made again
// from theirs.
void stockCardTakesOtherRevenues(qdb::Database& db)
{
    // The name is looked up in the same quoted single-dot form that the REFERENCES clauses use.
    const QString table = QStringLiteral("INVENTORY.tbInvStockCard");
    // A missing table yields an empty text here, which then fails the key check below and throws,
    // so nothing is copied.
    QString create = db.scalar("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?", {table}).toString();
    // The index texts are read before the drop, because DROP TABLE also removes the table's
    // indexes; automatic indexes have no SQL text and are skipped.
    const qdb::RecordSet indexes =
        db.query("SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL", {table});
    // The leading whitespace is matched along with the clause, so "ItemID TEXT NOT NULL COLLATE
    // NOCASE REFERENCES ...(ItemID)," becomes "ItemID TEXT NOT NULL COLLATE NOCASE,".
    static const QRegularExpression key(QStringLiteral("\\s+REFERENCES\\s+\"INVENTORY\\.tbInvMaster\"\\s*\\(\\s*ItemID\\s*\\)"));
    // A definition without the key, or with it written in another form, stops the step here
    // instead of copying an unchanged table.
    if (!create.contains(key))
        throw qdb::DbError(QStringLiteral("stock card"),
                           QStringLiteral("the stock card's item has no key to the inventory master"));
    create.remove(key);
    // Only the quoted name changes, to "INVENTORY.tbInvStockCardNew", so the old and new tables
    // both exist while the rows move.
    create.replace(QStringLiteral("\"%1\"").arg(table), QStringLiteral("\"%1New\"").arg(table));
    db.exec(create);
    // SELECT * works because the copy keeps the same columns in the same order; only the key
    // clause is gone.
    db.exec(QStringLiteral("INSERT INTO \"%1New\" SELECT * FROM \"%1\"").arg(table));
    db.exec(QStringLiteral("DROP TABLE \"%1\"").arg(table));
    // After the rename, the saved index texts name the table again and attach to the copy.
    db.exec(QStringLiteral("ALTER TABLE \"%1New\" RENAME TO \"%1\"").arg(table));
    for (int r = 0; r < indexes.rowCount(); ++r)
        db.exec(indexes.text(r, 0));
}

} // namespace

// Its schema steps, in order (the module's version is their number).
// The reports of a period read the stock-card movements by their date.
void indexStockCardByDate(qdb::Database& db)
{
    // The existing stock-card indexes start with ItemID, IdNum or RefNum, so a date range over all
    // items cannot use them; this one serves it.
    db.exec("CREATE INDEX ix_tbInvStockCard_TransDate ON INVENTORY..tbInvStockCard(TransDate)");
}

Module codesModule()
{
    Module m;
    m.name = "codes";
    // The version is the count of steps, so a new step goes at the end; reordering the list would
    // run a step on a schema it was not written for.
    m.steps = {createTables, createLaserExams, addExamMasterFields, stockCardTakesOtherRevenues, indexStockCardByDate};
    // demoExamMaster runs last because it only fills exam rows that the calls before it inserted.
    m.demo = [](qdb::Database& db) {
        demoCodes(db);
        demoLaserExams(db);
        demoExamMaster(db);
    };
    return m;
}

} // namespace hdb
