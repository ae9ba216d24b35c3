#pragma once
#include <QList>
#include <QString>
#include <QVariantList>

// The department's catalogue of printed reports as the menus and the outlook bar offer them: for each
// entry (and client variant) whether it checks right "16", asks for the period, checks the template
// file, which template it opens and how, the parameters in order, the viewer's caption and whether it
// offers the export first.
namespace catalogue {

// A value an entry passes, read when the entry runs.
enum class Value { From, To, Company, Address, User, Client, PA, PulmoDept, GroupA, GroupB, GroupC };

// Before the report opens: nothing, the period dialog, or the marker test of the daily income
// entries outside VUL (stop while the last period dialog was cancelled).
enum class Ask { Nothing, Period, Marker };

struct Entry {
    QString control; // the menu control's name
    QString client; // the client variant it is ("" for every client)
    bool right16 = false;
    Ask ask = Ask::Period;
    bool fileCheck = false;
    QString file; // the template's file name in Reports/
    bool relocated = false;
    QList<Value> values;
    QString caption; // of the viewer
    bool exportOffer = false;
};

// The entries, in the order of the menus.
const QList<Entry>& entries();

// The entry a menu control runs for the client code (BEZ and VUL have variants of their own); null
// when the control is no report entry.
const Entry* entryFor(const QString& control, const QString& client);

// What the values are at the moment the entry runs.
struct Values {
    QString from, to, company, address, user, client;
};
QVariantList parameters(const Entry& e, const Values& v);

} // namespace catalogue
