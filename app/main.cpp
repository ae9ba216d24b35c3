#include "hospitaldb/HospitalDb.h"
#include "platform/db/DateText.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quellora");
    qdt::fixWorkstationLocale();
    std::unique_ptr<qdb::Database> db;
    try {
        db = hdb::open(hdb::defaultPath());
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, "Quellora", QString::fromUtf8(e.what()));
        return 1;
    }
    qdb::Database::setCurrent(db.get());
    QMainWindow w;
    w.setWindowTitle("Quellora");
    w.setCentralWidget(new QLabel(db->path()));
    w.showMaximized();
    return app.exec();
}
