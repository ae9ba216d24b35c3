#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

// The one place where dates become text and text becomes dates. The workstation is fixed to the
// US-style formats (month first).
namespace qdt {

// "mm/dd/yyyy hh:mm:ss AMPM" -> "12/03/2026 02:05:09 PM"
QString saveStamp(const QDateTime& t);
// "mm/dd/yyyy hh:mm:ss AM/PM" as the pharmacy and supply saves send it (same text)
inline QString saveStampSlash(const QDateTime& t) { return saveStamp(t); }
// "MM/dd/yyyy hh:mm" (stock-card postings)
QString stockStamp(const QDateTime& t);
// "MM/dd/yyyy"
QString usDate(const QDate& d);
// "yyyy/mm/dd" (census procedures)
QString ymdSlash(const QDate& d);
// the workstation's short date: "M/d/yyyy"
QString shortDate(const QDate& d);
// "yyyy.MM.dd.hh.mm.ss" (export file stamps)
QString fileStamp(const QDateTime& t);
// how the database stores a moment: "yyyy-MM-dd HH:mm:ss"
QString storage(const QDateTime& t);
QString storage(const QDate& d);

// Reads any of the texts above (and ISO "yyyy-MM-ddTHH:mm:ss"); invalid when none fits.
QDateTime parse(const QString& text);
QDate parseDate(const QString& text);

// Completed years on the day (not the difference of the years).
int ageOn(const QDate& birth, const QDate& day);

// Fixes the program's locale to the US formats.
void fixWorkstationLocale();

} // namespace qdt
