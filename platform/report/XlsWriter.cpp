/*
 * Builds an Excel 97-2003 file in memory and writes it out: xlsWorkbookStream turns a Sheet into
 * the BIFF8 workbook stream, compoundFile wraps that stream in an OLE2 compound file, and
 * writeWholeFile stores the bytes, with writeXls chaining the three. Bytes appends little-endian
 * values and Biff frames them as id/length/body records. The cells are scanned first to collect
 * shared strings, number formats and cell formats. Then the globals are written (fonts, formats,
 * XFs, BOUNDSHEETs with placeholder offsets, SST, EXTSST), followed by the worksheets, each
 * patching its BOUNDSHEET offset as it starts. Rows beyond one worksheet spill onto further
 * worksheets that repeat the heading rows.
 */
#include "platform/report/XlsWriter.h"

#include <QHash>
#include <QSaveFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace qrep {

namespace {

// ---- little-endian byte building --------------------------------------------------------------
class Bytes {
public:
    // Every method only appends here, so the size before a write is the offset that write lands
    // at.
    QByteArray data;
    void u8(unsigned v) { data.append(char(v & 0xFF)); }
    // Low byte first: u16(0x1234) appends 0x34 then 0x12, and u8 masks away anything above 16
    // bits.
    void u16(unsigned v)
    {
        u8(v);
        u8(v >> 8);
    }
    void u32(quint32 v)
    {
        // Built from two u16 halves, so u32(0x11223344) appends 44 33 22 11.
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void f64(double v)
    {
        // The double's 64-bit pattern is copied unchanged and written low word first, giving the
        // 8-byte little-endian value a NUMBER record holds.
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        u32(quint32(bits & 0xFFFFFFFFu));
        u32(quint32(bits >> 32));
    }
    void raw(const QByteArray& b) { data.append(b); }
    int size() const { return int(data.size()); }
};

bool fitsLatin1(const QString& s)
{
    // Tests each UTF-16 unit against 0xFF; an empty string counts as fitting.
    for (QChar c : s)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

// Characters of a BIFF8 string: one byte each when they all fit, else UTF-16LE.
QByteArray chars(const QString& s, bool compressed)
{
    QByteArray out;
    out.reserve(s.size() * (compressed ? 1 : 2));
    // Each QChar is one UTF-16 unit, so a surrogate pair gives two characters, matching the unit
    // counts the string headers write. The compressed form keeps only the low byte, so callers
    // pass true only after fitsLatin1.
    for (QChar c : s) {
        const ushort u = c.unicode();
        out.append(char(u & 0xFF));
        if (!compressed)
            out.append(char(u >> 8));
    }
    return out;
}

// Record writer of the workbook stream.
constexpr int kMaxRecordData = 8224;

// A record is a 2-byte id, a 2-byte body length and the body; the SST code keeps its bodies within
// kMaxRecordData by splitting into CONTINUE records.
class Biff {
public:
    Bytes out;
    void record(unsigned id, const QByteArray& body)
    {
        out.u16(id);
        out.u16(unsigned(body.size()));
        out.raw(body);
    }
    // Offset of the next record in the stream, used to patch BOUNDSHEET offsets and to fill EXTSST
    // positions.
    int pos() const { return out.size(); }
};

// ShortXLUnicodeString (8-bit count) and XLUnicodeString (16-bit count).
QByteArray shortString(const QString& s)
{
    Bytes b;
    // Cut to 255 units so the count fits one byte; the flag byte is 0 for one byte per character,
    // 1 for UTF-16. "Zürich" fits Latin-1 (ü is 0xFC), so it takes 2 + 6 = 8 bytes.
    const QString t = s.left(255);
    const bool c = fitsLatin1(t);
    b.u8(unsigned(t.size()));
    b.u8(c ? 0 : 1);
    b.raw(chars(t, c));
    return b.data;
}

QByteArray longString(const QString& s)
{
    Bytes b;
    // Same layout with a 2-byte count, still cut at 255 units.
    const QString t = s.left(255);
    const bool c = fitsLatin1(t);
    b.u16(unsigned(t.size()));
    b.u8(c ? 0 : 1);
    b.raw(chars(t, c));
    return b.data;
}

QByteArray fontRecord(int twips, bool bold, bool italic, unsigned colorIndex = 0x7FFF)
{
    Bytes b;
    // Height is in twips, so the 200 used by every caller is 10 points; weight is 700 when bold,
    // else 400.
    b.u16(unsigned(twips));
    b.u16(italic ? 0x0002 : 0x0000);
    b.u16(colorIndex); // 0x7FFF: automatic
    b.u16(bold ? 700 : 400);
    b.u16(0); // no super/subscript
    b.u8(0); // no underline
    b.u8(0); // family
    b.u8(0); // character set
    b.u8(0);
    b.raw(shortString(QStringLiteral("Arial")));
    return b.data;
}

QByteArray xfRecord(int font, int format, bool style, int hAlign, bool wrap = false)
{
    Bytes b;
    b.u16(unsigned(font));
    b.u16(unsigned(format));
    b.u16(style ? 0xFFF5 : 0x0001); // locked; a style XF has no parent
    // Horizontal as given; a wrapped text is top aligned with its wrap flag, others bottom aligned.
    b.u8(wrap ? (0x08 | unsigned(hAlign & 0x7)) : (0x20 | unsigned(hAlign & 0x7)));
    b.u8(0); // no rotation
    b.u8(0); // no indent
    b.u8(style ? 0x00 : 0xF8); // which attributes the cell XF sets itself
    b.u32(0); // no borders
    b.u32(0);
    b.u16(0x20C0); // pattern colours: window text / background
    return b.data;
}

// Built-in number formats that need no FORMAT record.
int builtinFormat(const QString& pattern)
{
    // Only exact matches count, except "General", which ignores case. -1 makes formatIndex
    // allocate a custom index from 164 on.
    if (pattern.isEmpty() || pattern.compare("General", Qt::CaseInsensitive) == 0)
        return 0;
    if (pattern == "0")
        return 1;
    if (pattern == "0.00")
        return 2;
    if (pattern == "#,##0")
        return 3;
    if (pattern == "#,##0.00")
        return 4;
    return -1;
}

// The attributes that make two cells share one XF record; the shown callers always pass align 0.
struct XfKey {
    int format;
    bool bold;
    int align;
    bool wrap = false;
    unsigned color = 0x7FFF; // palette index of the text colour (0x7FFF: automatic)
    bool operator<(const XfKey& o) const
    {
        // Compares all five fields, so the map treats keys that differ in any one of them as
        // different XFs.
        return std::tie(format, bold, align, wrap, color) < std::tie(o.format, o.bold, o.align, o.wrap, o.color);
    }
};

// The nearest colour of the default BIFF8 palette (indexes 8 to 63); black is automatic.
unsigned paletteIndex(QRgb c)
{
    // Black is checked on the RGB bits alone, ignoring alpha, so plain black text needs no
    // coloured font or extra XF.
    if ((c & 0xFFFFFF) == 0)
        return 0x7FFF;
    static const QRgb palette[] = {
        0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000, 0x000080, 0x808000,
        0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
        0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99,
        0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99, 0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
        0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};
    unsigned best = 8;
    long bestD = -1;
    // Squared RGB distance to each entry; the strict < keeps the first of equally near entries,
    // and the result is 8 plus its table position, so a colour equal to entry i gets distance 0
    // and index 8 + i.
    for (unsigned i = 0; i < sizeof(palette) / sizeof(palette[0]); ++i) {
        const long dr = long(qRed(c)) - long((palette[i] >> 16) & 0xFF), dg = long(qGreen(c)) - long((palette[i] >> 8) & 0xFF),
                   db = long(qBlue(c)) - long(palette[i] & 0xFF);
        const long d = dr * dr + dg * dg + db * db;
        if (bestD < 0 || d < bestD) {
            bestD = d;
            best = 8 + i;
        }
    }
    return best;
}

QString safeSheetName(const QString& name)
{
    QString s;
    for (QChar c : name)
        s += QStringLiteral("[]:*?/\\").contains(c) ? QChar('_') : c;
    s = s.trimmed().left(31);
    if (s.startsWith('\''))
        s[0] = '_';
    // A name that is empty after trimming, such as "   ", becomes "Report".
    return s.isEmpty() ? QStringLiteral("Report") : s;
}

} // namespace

QByteArray xlsWorkbookStream(const Sheet& sheet, const QString& sheetName)
{
    const int rows = int(sheet.rows.size());
    // cols is the larger of the declared column count and the longest row.
    int cols = sheet.columnCount();
    for (const auto& r : sheet.rows)
        cols = std::max(cols, int(r.size()));
    // The worksheets: rows of the sheet each holds (the heading rows again on every further one).
    const int heading = std::clamp(sheet.headingRows, 0, std::min(rows, kXlsMaxRows / 2));
    std::vector<std::vector<int>> sheets;
    {
        std::vector<int> cur;
        for (int r = 0; r < rows; ++r) {
            // A full worksheet is closed and the next one starts with copies of the heading row
            // indexes.
            if (int(cur.size()) == kXlsMaxRows) {
                sheets.push_back(std::move(cur));
                cur.clear();
                for (int h = 0; h < heading; ++h)
                    cur.push_back(h);
            }
            cur.push_back(r);
        }
        // The last chunk is always pushed, so a sheet without rows still yields one empty
        // worksheet.
        sheets.push_back(std::move(cur));
    }
    // Checked before anything is written, so too wide a sheet produces no output at all.
    if (cols > kXlsMaxColumns)
        throw ReportError(QStringLiteral("The report has %1 columns; an Excel 97-2003 worksheet holds at most %2.")
                              .arg(cols)
                              .arg(kXlsMaxColumns));

    // Number formats, cell formats and shared strings the cells need.
    std::map<QString, int> customFormats; // pattern -> index (164 on)
    std::map<XfKey, int> xfs; // -> XF index (16 on)
    std::vector<XfKey> xfOrder;
    QHash<QString, int> sstIndex;
    QStringList sst;
    int sstTotal = 0;
    // Custom patterns get indexes in order of first use: the first is 164, the next 165, and a
    // repeated pattern returns its existing index.
    auto formatIndex = [&](const QString& pattern) {
        const int b = builtinFormat(pattern);
        if (b >= 0)
            return b;
        auto it = customFormats.find(pattern);
        if (it != customFormats.end())
            return it->second;
        const int idx = 164 + int(customFormats.size());
        customFormats.emplace(pattern, idx);
        return idx;
    };
    // New XFs are numbered 16 + their position in xfOrder, which is also the order their records
    // are written, so index and record position agree.
    auto xfIndex = [&](const XfKey& k) {
        auto it = xfs.find(k);
        if (it != xfs.end())
            return it->second;
        const int idx = 16 + int(xfOrder.size());
        xfs.emplace(k, idx);
        xfOrder.push_back(k);
        return idx;
    };
    // number chooses between num (written as NUMBER) and sst (an index into the shared strings,
    // written as LABELSST); xf is the cell's format index.
    struct CellRef {
        int xf;
        bool number;
        double num;
        int sst;
    };
    std::vector<std::vector<std::pair<int, CellRef>>> cells(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        const auto& row = sheet.rows[size_t(r)];
        for (int c = 0; c < int(row.size()); ++c) {
            const Cell& cell = row[size_t(c)];
            // Invalid or null values write no record, so the cell stays empty.
            if (!cell.value.isValid() || cell.value.isNull())
                continue;
            CellRef ref{};
            // Only these three types are numbers; every other type, a string of digits included,
            // is written as text through toString().
            if (cell.value.typeId() == QMetaType::Double || cell.value.typeId() == QMetaType::Int ||
                cell.value.typeId() == QMetaType::LongLong) {
                const double d = cell.value.toDouble();
                // NaN and infinities are dropped, leaving the cell empty.
                if (!std::isfinite(d))
                    continue;
                ref.number = true;
                ref.num = d;
                ref.xf = xfIndex(XfKey{formatIndex(cell.numberFormat), cell.bold, 0, false, paletteIndex(cell.color)});
            } else {
                const QString text = cell.value.toString().left(kXlsMaxText);
                if (text.isEmpty())
                    continue;
                // sstIndex maps each distinct text to its position in sst, so equal texts share
                // one SST entry.
                auto it = sstIndex.constFind(text);
                if (it == sstIndex.constEnd()) {
                    it = sstIndex.insert(text, int(sst.size()));
                    sst << text;
                }
                ref.sst = it.value();
                // sstTotal counts every LABELSST reference while sst holds the distinct texts; the
                // SST header carries both.
                ++sstTotal;
                const unsigned color = paletteIndex(cell.color);
                // Plain text uses the default cell XF 15 and allocates nothing; only bold, wrapped
                // or coloured text gets its own XF with the General format.
                ref.xf = cell.bold || cell.wrap || color != 0x7FFF ? xfIndex(XfKey{0, cell.bold, 0, cell.wrap, color}) : 15;
            }
            cells[size_t(r)].push_back({c, ref});
        }
    }

    // Heading rows repeated on further worksheets refer to their strings again.
    for (size_t k = 1; k < sheets.size(); ++k)
        for (int h = 0; h < heading; ++h)
            for (const auto& [c, ref] : cells[size_t(h)])
                sstTotal += ref.number ? 0 : 1;

    Biff w;
    // Type 0x0005 opens the globals and 0x0010 each worksheet; every BOF is matched by an EOF
    // record (0x000A).
    auto bof = [&](unsigned type) {
        Bytes b;
        b.u16(0x0600); // BIFF8
        b.u16(type);
        b.u16(0x0DBB); // build
        b.u16(0x07CC); // year
        b.u32(0); // file history
        b.u32(0x00000006);
        w.record(0x0809, b.data);
    };

    // ---- workbook globals ----
    bof(0x0005);
    {
        Bytes b;
        b.u16(0x04B0);
        w.record(0x00E1, b.data);
    } // INTERFACEHDR: UTF-16
    {
        Bytes b;
        b.u16(0x04B0);
        w.record(0x0042, b.data);
    } // CODEPAGE: UTF-16
    {
        Bytes b; // WINDOW1
        b.u16(0);
        b.u16(0);
        b.u16(0x3A5C);
        b.u16(0x2328);
        b.u16(0x0038);
        b.u16(0);
        b.u16(0);
        b.u16(1);
        b.u16(0x0258);
        w.record(0x003D, b.data);
    }
    {
        Bytes b;
        b.u16(0);
        w.record(0x0022, b.data);
    } // DATEMODE: 1900 system
    // Fonts 0-3 (index 4 is never used in BIFF): 0 normal, 1 bold.
    w.record(0x0031, fontRecord(200, false, false));
    w.record(0x0031, fontRecord(200, true, false));
    w.record(0x0031, fontRecord(200, false, false));
    w.record(0x0031, fontRecord(200, false, false));
    // Coloured fonts from index 5 on (4 is never used), one per colour and weight the cells use.
    std::map<std::pair<unsigned, bool>, int> colorFonts;
    // One font per (colour, bold) pair, in the order XFs were created; the XF loop below reads the
    // same map, so every coloured XF finds its font.
    for (const XfKey& k : xfOrder)
        if (k.color != 0x7FFF && !colorFonts.count({k.color, k.bold})) {
            const int idx = 5 + int(colorFonts.size());
            colorFonts[{k.color, k.bold}] = idx;
            w.record(0x0031, fontRecord(200, k.bold, false, k.color));
        }
    // Written in pattern order rather than index order; each record carries its own index, so the
    // order doesn't matter.
    for (const auto& [pattern, idx] : customFormats) {
        Bytes b;
        b.u16(unsigned(idx));
        b.raw(longString(pattern));
        w.record(0x041E, b.data);
    }
    // 15 style XFs, the default cell XF (15), then the cells' own.
    w.record(0x00E0, xfRecord(0, 0, true, 0));
    for (int i = 1; i < 15; ++i)
        w.record(0x00E0, xfRecord(0, 0, true, 0));
    w.record(0x00E0, xfRecord(0, 0, false, 0));
    for (const XfKey& k : xfOrder) {
        // A coloured key uses its coloured font, otherwise font 1 when bold and 0 when not.
        const int font = k.color != 0x7FFF ? colorFonts[{k.color, k.bold}] : (k.bold ? 1 : 0);
        w.record(0x00E0, xfRecord(font, k.format, false, k.align, k.wrap));
    }
    {
        Bytes b;
        b.u16(0x8000);
        b.u8(0);
        b.u8(0xFF);
        w.record(0x0293, b.data);
    } // STYLE: Normal

    std::vector<int> boundSheetAt;
    for (size_t k = 0; k < sheets.size(); ++k) {
        // The record's start is saved so the worksheet loop can write the offset into the u32 four
        // bytes after it, past the record header.
        boundSheetAt.push_back(w.pos());
        Bytes b; // BOUNDSHEET; the sheet's position is filled in below
        b.u32(0);
        b.u8(0); // visible
        b.u8(0); // worksheet
        QString name = safeSheetName(sheetName);
        if (k > 0) {
            // The base name is cut so that name plus suffix stays within 31 characters; the second
            // worksheet of "Report" is "Report (2)".
            const QString suffix = QStringLiteral(" (%1)").arg(k + 1);
            name = name.left(31 - int(suffix.size())) + suffix;
        }
        b.raw(shortString(name));
        w.record(0x0085, b.data);
    }

    // SST with CONTINUE records; strings are split only between characters, and a continued
    // string's characters start with a new option byte. EXTSST points into it.
    const int bucket = std::max(8, int(std::ceil(sst.size() / 128.0)));
    struct Ext {
        quint32 streamPos;
        unsigned offset;
    };
    std::vector<Ext> ext;
    {
        QByteArray rec; // body of the record being filled
        // recStart is where the record now being filled will start once flushed, so record header
        // plus rec.size() locates any byte of it in the stream.
        int recStart = w.pos();
        bool first = true;
        // The first record flushed is the SST (0x00FC) and every later one is a CONTINUE (0x003C).
        auto flush = [&]() {
            w.record(first ? 0x00FC : 0x003C, rec);
            first = false;
            rec.clear();
            recStart = w.pos();
        };
        Bytes head;
        // The 8-byte header (total references, distinct count) is why fresh is 8 while the first
        // record is still open.
        head.u32(quint32(sstTotal));
        head.u32(quint32(sst.size()));
        rec = head.data;
        for (int i = 0; i < sst.size(); ++i) {
            const QString& s = sst[i];
            const bool c = fitsLatin1(s);
            const int charSize = c ? 1 : 2;
            // The 3-byte header and at least one character stay together, and no text spans more
            // than two records (readers such as libfreexl go wrong past one continuation).
            const int bytes = 3 + int(s.size()) * charSize;
            const int fresh = first ? 8 : 0;
            // Flushes when the string header plus one character won't fit, or when the whole
            // string would pass the end of the next record and this record already holds more than
            // the header. With 8000 bytes used, a 500-character Latin-1 string (503 bytes) gives
            // 8503, under 16447, so it stays and continues into the next record.
            if (rec.size() + 3 + charSize > kMaxRecordData ||
                (int(rec.size()) > fresh && int(rec.size()) + bytes > 2 * kMaxRecordData - 1))
                flush();
            // Each bucket's first string gets its stream offset (record start + 4-byte header +
            // bytes so far) and its offset within the record, header included.
            if (i % bucket == 0)
                ext.push_back(Ext{quint32(recStart + 4 + rec.size()), unsigned(4 + rec.size())});
            Bytes h;
            h.u16(unsigned(s.size()));
            h.u8(c ? 0 : 1);
            rec.append(h.data);
            const QByteArray body = chars(s, c);
            int done = 0;
            while (done < body.size()) {
                // Room is rounded down to whole characters, so a UTF-16 unit never straddles two
                // records.
                int room = (kMaxRecordData - int(rec.size())) / charSize * charSize;
                if (room <= 0) {
                    flush();
                    // The continued part starts with its own option byte, which leaves
                    // kMaxRecordData - 1 bytes for characters.
                    rec.append(char(c ? 0 : 1));
                    room = (kMaxRecordData - 1) / charSize * charSize;
                }
                const int n = std::min(room, int(body.size()) - done);
                rec.append(body.mid(done, n));
                done += n;
            }
        }
        // Writes the last record; with no strings this is an SST holding only its header.
        flush();
    }
    {
        Bytes b;
        // EXTSST holds the bucket size, then for each bucket the stream offset, the record offset
        // and a reserved zero.
        b.u16(unsigned(bucket));
        for (const Ext& e : ext) {
            b.u32(e.streamPos);
            b.u16(e.offset);
            b.u16(0);
        }
        w.record(0x00FF, b.data);
    }
    w.record(0x000A, QByteArray());

    // ---- the worksheets ----
    for (size_t k = 0; k < sheets.size(); ++k) {
        const std::vector<int>& rowsOf = sheets[k];
        const quint32 sheetPos = quint32(w.pos());
        // The worksheet's BOF offset goes into the first body field of its BOUNDSHEET, written
        // earlier with a zero there.
        qToLittleEndian<quint32>(sheetPos, w.out.data.data() + boundSheetAt[k] + 4);
        bof(0x0010);
        {
            Bytes b;
            b.u16(8);
            w.record(0x0055, b.data);
        } // DEFCOLWIDTH
        for (int c = 0; c < sheet.columnCount(); ++c) {
            // Column width in 1/256 of a character (a character is about 1.9 mm of Arial 10).
            const int width = std::clamp(int(std::lround(sheet.columnWidthsMm[size_t(c)] / 1.9 * 256)), 256, 255 * 256);
            Bytes b;
            b.u16(unsigned(c));
            b.u16(unsigned(c));
            b.u16(unsigned(width));
            // Columns take the default cell XF 15.
            b.u16(15);
            b.u16(0);
            b.u16(0);
            w.record(0x007D, b.data);
        }
        {
            Bytes b; // DIMENSIONS
            b.u32(0);
            // The row count is the exclusive end of the used rows and cols the exclusive end of
            // the used columns.
            b.u32(quint32(rowsOf.size()));
            b.u16(0);
            b.u16(unsigned(cols));
            b.u16(0);
            w.record(0x0200, b.data);
        }
        // r counts rows within this worksheet, so a continued worksheet numbers its repeated
        // headings and data from 0.
        for (int r = 0; r < int(rowsOf.size()); ++r) {
            for (const auto& [c, ref] : cells[size_t(rowsOf[size_t(r)])]) {
                Bytes b;
                b.u16(unsigned(r));
                b.u16(unsigned(c));
                b.u16(unsigned(ref.xf));
                if (ref.number) {
                    b.f64(ref.num);
                    w.record(0x0203, b.data); // NUMBER
                } else {
                    b.u32(quint32(ref.sst));
                    w.record(0x00FD, b.data); // LABELSST
                }
            }
        }
        {
            Bytes b; // WINDOW2 (the first worksheet selected)
            b.u16(k == 0 ? 0x06B6 : 0x00B6);
            b.u16(0);
            b.u16(0);
            b.u32(0x40);
            b.u16(0);
            b.u16(0);
            b.u32(0);
            w.record(0x023E, b.data);
        }
        w.record(0x000A, QByteArray());
    }
    return w.out.data;
}

QByteArray compoundFile(const QByteArray& streamIn, const QString& streamName)
{
    // Sector numbers with special meaning in the FAT and DIFAT: free, end of chain, FAT sector,
    // DIFAT sector.
    constexpr quint32 kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFat = 0xFFFFFFFD, kDif = 0xFFFFFFFC;
    constexpr int kSector = 512;
    QByteArray stream = streamIn;
    // The padded size is at least 4096, the mini stream cut-off written in the header below.
    if (stream.size() < 4096)
        stream.append(QByteArray(4096 - stream.size(), '\0'));
    const quint32 dataSectors = quint32((stream.size() + kSector - 1) / kSector);
    const quint32 dirSectors = 1;
    // FAT sectors (128 entries each) and DIFAT sectors (127 each, beyond the header's 109).
    quint32 fat = 1, dif = 0;
    // The FAT must also cover its own sectors and the DIFAT's, so the counts are repeated until
    // they settle. With 10000 data sectors, 10002 sectors need 79 FAT sectors, and 10080 sectors
    // still need 79, so the loop stops.
    for (;;) {
        const quint32 total = dataSectors + dirSectors + fat + dif;
        const quint32 needFat = (total + 127) / 128;
        const quint32 needDif = needFat > 109 ? (needFat - 109 + 126) / 127 : 0;
        if (needFat == fat && needDif == dif)
            break;
        fat = needFat;
        dif = needDif;
    }
    // Layout after the header: the stream's sectors from 0, then the single directory sector, the
    // FAT and the DIFAT.
    const quint32 dirStart = dataSectors;
    const quint32 fatStart = dirStart + dirSectors;
    const quint32 difStart = fatStart + fat;
    const quint32 total = difStart + dif;

    std::vector<quint32> table(size_t(fat) * 128, kFree);
    // The stream's sectors form one chain in order, each pointing to the next and the last to
    // kEnd.
    for (quint32 i = 0; i < dataSectors; ++i)
        table[i] = i + 1 < dataSectors ? i + 1 : kEnd;
    table[dirStart] = kEnd;
    for (quint32 i = 0; i < fat; ++i)
        table[fatStart + i] = kFat;
    for (quint32 i = 0; i < dif; ++i)
        table[difStart + i] = kDif;

    Bytes out;
    out.data.reserve(int((total + 1) * kSector));
    // Header
    out.raw(QByteArray::fromHex("D0CF11E0A1B11AE1"));
    out.raw(QByteArray(16, '\0'));
    out.u16(0x003E);
    out.u16(0x0003);
    out.u16(0xFFFE);
    out.u16(0x0009);
    out.u16(0x0006);
    out.raw(QByteArray(6, '\0'));
    out.u32(0); // directory sectors (version 3: 0)
    out.u32(fat);
    out.u32(dirStart);
    out.u32(0); // transaction signature
    out.u32(0x1000); // mini stream cut-off
    out.u32(kEnd); // no mini FAT
    out.u32(0);
    out.u32(dif ? difStart : kEnd);
    out.u32(dif);
    // The header lists the first 109 FAT sector numbers; any further ones go in the DIFAT sectors.
    for (quint32 i = 0; i < 109; ++i)
        out.u32(i < fat ? fatStart + i : kFree);

    // Stream sectors
    out.raw(stream);
    if (stream.size() % kSector)
        out.raw(QByteArray(kSector - stream.size() % kSector, '\0'));

    // Directory: root, the stream, two unused entries
    auto entry = [&](const QString& name, unsigned type, quint32 child, quint32 start, quint32 size) {
        Bytes e;
        QByteArray n;
        const QString t = name.left(31);
        for (QChar c : t) {
            n.append(char(c.unicode() & 0xFF));
            n.append(char(c.unicode() >> 8));
        }
        n.append(QByteArray(64 - n.size(), '\0'));
        e.raw(n);
        e.u16(t.isEmpty() ? 0 : unsigned((t.size() + 1) * 2));
        e.u8(type);
        e.u8(type ? 1 : 0); // black
        e.u32(kFree); // left sibling
        e.u32(kFree); // right sibling
        e.u32(child);
        e.raw(QByteArray(16, '\0')); // CLSID
        e.u32(0); // state
        e.raw(QByteArray(16, '\0')); // times
        e.u32(start);
        e.u32(size);
        e.u32(0);
        out.raw(e.data);
    };
    // The root's child is entry 1, the stream; its start is kEnd because there is no mini stream.
    entry(QStringLiteral("Root Entry"), 5, 1, kEnd, 0);
    entry(streamName, 2, kFree, 0, quint32(stream.size()));
    // Two unused entries fill the directory sector to 4 x 128 = 512 bytes.
    entry(QString(), 0, kFree, 0, 0);
    entry(QString(), 0, kFree, 0, 0);

    // FAT
    for (quint32 v : table)
        out.u32(v);
    // DIFAT sectors
    for (quint32 d = 0; d < dif; ++d) {
        // Each DIFAT sector lists 127 FAT sector numbers from the 110th on, and its last field
        // names the next DIFAT sector or kEnd.
        for (quint32 k = 0; k < 127; ++k) {
            const quint32 fi = 109 + d * 127 + k;
            out.u32(fi < fat ? fatStart + fi : kFree);
        }
        out.u32(d + 1 < dif ? difStart + d + 1 : kEnd);
    }
    return out.data;
}

void writeWholeFile(const QString& path, const QByteArray& bytes)
{
    // A blank path fails before any file is created.
    if (path.trimmed().isEmpty())
        throw ReportError(QStringLiteral("No file name was given for the export."));
    // QSaveFile writes to a temporary file and replaces the target only on commit(); if the
    // function throws first, the temporary file is discarded and the target stays as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("The file %1 cannot be written: %2").arg(path, f.errorString()));
    // A short write fails as well as a failed commit.
    if (f.write(bytes) != bytes.size() || !f.commit())
        throw ReportError(QStringLiteral("The file %1 cannot be written: %2").arg(path, f.errorString()));
}

void writeXls(const Sheet& sheet, const QString& sheetName, const QString& path)
{
    // The stream is named "Workbook" inside the compound file.
    writeWholeFile(path, compoundFile(xlsWorkbookStream(sheet, sheetName), QStringLiteral("Workbook")));
}

} // namespace qrep
