// The frames of groups and tab pages look the same under the editor's frame
// style as under Fusion's own drawing: no colour of a pixel differs by more
// than the one step of 255 that Fusion's scaling of its frame image rounds
// to differently.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "platform/intuition/qt/frame_style.h"

namespace {

QGroupBox* group(const char* title, QWidget* content, bool checkable = false) {
    QGroupBox* box = new QGroupBox(QString::fromLatin1(title));
    box->setCheckable(checkable);
    (new QVBoxLayout(box))->addWidget(content);
    return box;
}

// A tab strip whose first page holds every kind of group.
QWidget* tabs_with_groups() {
    QTabWidget* tabs = new QTabWidget;
    QWidget* page = new QWidget;
    QVBoxLayout* layout = new QVBoxLayout(page);
    layout->addWidget(group("Logging", new QLineEdit("logs")));
    layout->addWidget(group("", new QTreeView));
    layout->addWidget(group("Account settings", new QLabel("text"), true));
    tabs->addTab(page, "Basic Settings");
    tabs->addTab(new QWidget, "Servers");
    return tabs;
}

QWidget* lone_group() { return group("Index files", new QLabel("index.html")); }

// The largest difference between the two images in any colour of a pixel.
int largest_difference(const QImage& one, const QImage& other) {
    int largest = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            QRgb a = one.pixel(x, y);
            QRgb b = other.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(a) - qRed(b)),
                                std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
        }
    }
    return largest;
}

QImage drawn(const std::function<QWidget*()>& make, QSize size) {
    std::unique_ptr<QWidget> widget(make());
    widget->resize(size);
    return widget->grab().toImage();
}

TEST(FrameStyle, DrawsFramesAsFusionDoes) {
    const struct {
        const char* what;
        std::function<QWidget*()> make;
        QSize size;
    } cases[] = {
        {"tabs with groups", tabs_with_groups, {320, 260}},
        {"tabs with groups, large", tabs_with_groups, {1300, 1000}},
        {"tabs with groups, cramped", tabs_with_groups, {60, 40}},
        {"a group", lone_group, {200, 90}},
        {"a group smaller than its corners", lone_group, {10, 8}},
    };
    QString kept = QApplication::style()->name();
    for (const auto& c : cases) {
        QApplication::setStyle(QStyleFactory::create("fusion"));
        QImage fusion = drawn(c.make, c.size);
        intuition::use_frame_style();
        ASSERT_NE(qobject_cast<QProxyStyle*>(QApplication::style()), nullptr) << c.what;
        QImage ours = drawn(c.make, c.size);
        ASSERT_EQ(fusion.size(), ours.size()) << c.what;
        EXPECT_LE(largest_difference(fusion, ours), 1) << c.what;
    }
    QApplication::setStyle(QStyleFactory::create(kept));
}

TEST(FrameStyle, LeavesOtherStylesAsTheyAre) {
    QString kept = QApplication::style()->name();
    QApplication::setStyle(QStyleFactory::create("windows"));
    QStyle* windows = QApplication::style();
    intuition::use_frame_style();
    EXPECT_EQ(QApplication::style(), windows);
    QApplication::setStyle(QStyleFactory::create(kept));
}

}  // namespace
