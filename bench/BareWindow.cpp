// The toolkit's floor for the start-up benchmark: an empty Qt window of the
// main window's size, nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("bare window");
    window.setFixedSize(720, 441);
    window.show();
    return QApplication::exec();
}
