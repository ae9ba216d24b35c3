// The hospital database and the database layer stay free of windows: none of their sources
// includes a widget or GUI header, nor a layer above them.
#include <QDirIterator>
#include <QRegularExpression>
#include <QtTest>

// Scans every .h and .cpp file under each listed folder, below the root named by an environment
// variable, and takes out each #include target with one regular expression. Any target matched by
// a second expression fails the test. The banned targets are the Qt widget, GUI, print-support and
// test modules, single GUI class headers such as QWidget or QColor, and the folders of the layers
// above. Each folder is its own data row.
class TstNoWidgets : public QObject {
    Q_OBJECT
private slots:
    void sourcesIncludeNoWindows_data();
    void sourcesIncludeNoWindows();
};

void TstNoWidgets::sourcesIncludeNoWindows_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("hospitaldb") << "hospitaldb";
    QTest::newRow("platform/db") << "platform/db";
}

void TstNoWidgets::sourcesIncludeNoWindows()
{
    QFETCH(QString, folder);
    const QString root = qEnvironmentVariable("QUELLORA_SOURCE_DIR");
    // Without a root the scan would read nothing, so the test is skipped rather than passed.
    if (root.isEmpty())
        QSKIP("QUELLORA_SOURCE_DIR is not set (run through ctest)");
    static const QRegularExpression include(QStringLiteral("^\\s*[#]\\s*include\\s*[<\"]([^>\"]+)[>\"]"),
                                            QRegularExpression::MultilineOption);
    static const QRegularExpression forbidden(QStringLiteral(
        "^(QtWidgets|QtGui|QtPrintSupport|QtTest)(/|$)"
        "|^Q(Widget|Application|GuiApplication|Color|Font|Pixmap|Image|Icon|Painter|Dialog|MessageBox|LineEdit|Label)$"
        "|^(platform/(ui|report|agent|components)|core|patients|requests|results|billing|ward|app)/"));
    int files = 0;
    QDirIterator it(root + "/" + folder, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        ++files;
        for (auto m = include.globalMatch(text); m.hasNext();) {
            const QString header = m.next().captured(1);
            QVERIFY2(!forbidden.match(header).hasMatch(), qPrintable(path + " includes " + header));
        }
    }
    // An empty scan would otherwise pass with nothing checked, for example when the root or folder
    // name is wrong.
    QVERIFY(files > 3);
}

QTEST_GUILESS_MAIN(TstNoWidgets)
#include "tst_nowidgets.moc"
