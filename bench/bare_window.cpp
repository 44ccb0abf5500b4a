// bare-window [text]: an empty Qt window of the editor's size, the
// yardstick of the start-up benchmark; with "text", one line of text in it,
// so that it also pays for loading the fonts.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Bare window");
    if (argc > 1 && std::strcmp(argv[1], "text") == 0) {
        QVBoxLayout* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel("One line of text"));
    }
    window.resize(450, 466);
    window.show();
    return application.exec();
}
