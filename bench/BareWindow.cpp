// The toolkit's floors for the start-up benchmark: a Qt window of the main
// window's size, empty, or with "--label" holding one label, which makes the
// window pay for the font database as any window with text does.
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char* argv[]) {
    const bool withLabel = argc > 1 && std::strcmp(argv[1], "--label") == 0;
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("bare window");
    window.setFixedSize(720, 441);
    if (withLabel) {
        auto* label = new QLabel("Calculate crc", &window);
        label->move(20, 20);
    }
    window.show();
    return QApplication::exec();
}
