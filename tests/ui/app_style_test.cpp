#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QMenuBar>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <memory>

#include "ui/app_style.h"
#include "ui/list_popup_style.h"

// The application's style draws and answers as the style it wraps, except where it means to.
namespace {

QImage Grab(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image);
    return image;
}

// Whether an image plugin is in the process.
bool ImagePluginLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

TEST(AppStyle, GroupBoxesLookAsTheWrappedStyleDrawsThem) {
    ASSERT_TRUE(QStyleFactory::keys().contains(QStringLiteral("Fusion"), Qt::CaseInsensitive));
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("fusion")));
    const std::unique_ptr<QStyle> own(
        std::make_unique<ui::CAppStyle>(QStyleFactory::create(QStringLiteral("fusion"))));
    struct Case {
        const char* what;
        QString title;
        bool checkable;
        QFont font;
    };
    QFont large = QApplication::font();
    large.setPointSize(large.pointSize() * 2);
    const Case cases[] = {
        {"a title", QStringLiteral("Remote FTP Site"), false, QApplication::font()},
        {"no title", QString(), false, QApplication::font()},
        {"a check box", QStringLiteral("Use it"), true, QApplication::font()},
        {"a large font", QStringLiteral("Agent Rules"), false, large},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QImage images[2], transparent[2];
        QStyle* styles[2] = {plain.get(), own.get()};
        // Sizes at which the picture's edges are stretched by whole pixels and by fractions.
        for (const QSize size : {QSize(220, 240), QSize(312, 257), QSize(338, 257)})
            for (int i = 0; i < 2; ++i) {
                // On a window's background, and on nothing.
                QWidget window;
                window.setAutoFillBackground(true);
                window.setStyle(styles[i]);
                auto* box = new QGroupBox(c.title, &window);
                box->setStyle(styles[i]);
                box->setCheckable(c.checkable);
                box->setFont(c.font);
                box->setGeometry(QRect(QPoint(0, 0), size));
                window.resize(size);
                images[i] = Grab(window);
                EXPECT_EQ(images[i].pixel(size.width() / 2, size.height() / 2) >> 24, 255u)
                    << "an opaque background";
                transparent[i] = Grab(*box);
                if (i == 1) {
                    EXPECT_EQ(images[0], images[1]) << size.width() << "x" << size.height();
                    EXPECT_EQ(transparent[0], transparent[1]);
                }
            }
    }
}

// The arrow of a menu bar whose entries do not fit is made when it is drawn, as the wrapped
// style makes it; a menu bar that fits never reads it, and no image plugin is loaded for it.
TEST(AppStyle, MakesTheMenuBarArrowWhenItIsFirstDrawn) {
    if (ImagePluginLoaded()) GTEST_SKIP() << "an image plugin was loaded before this test";
    ui::UseAppStyle();
    QStyle* own = QApplication::style();
    QWidget window;
    auto* bar = new QMenuBar(&window);
    bar->addMenu(QStringLiteral("&File"));
    window.resize(300, 100);
    Grab(window);
    EXPECT_FALSE(ImagePluginLoaded());

    const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("fusion")));
    for (const auto which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QIcon later = own->standardIcon(which);
        const QIcon now = plain->standardIcon(which);
        EXPECT_FALSE(later.isNull());
        EXPECT_EQ(later.availableSizes(), now.availableSizes());
        EXPECT_EQ(later.actualSize(QSize(16, 16)), now.actualSize(QSize(16, 16)));
        EXPECT_EQ(later.pixmap(16).toImage(), now.pixmap(16).toImage());
        EXPECT_EQ(later.pixmap(QSize(16, 16), 2.0).toImage(),
                  now.pixmap(QSize(16, 16), 2.0).toImage());
    }
}

// Only the lists of the dialogs that cannot be edited drop down under their box; other combo
// boxes keep the style's way.
TEST(AppStyle, DropsDownTheDialogListsUnderTheirBox) {
    ui::CAppStyle own(QStyleFactory::create(QStringLiteral("fusion")));
    ui::CListComboBox list;
    QComboBox other;
    QStyleOptionComboBox option;
    option.editable = false;
    EXPECT_EQ(own.styleHint(QStyle::SH_ComboBox_Popup, &option, &list), 0);
    EXPECT_EQ(own.styleHint(QStyle::SH_ComboBox_Popup, &option, &other),
              own.baseStyle()->styleHint(QStyle::SH_ComboBox_Popup, &option, &other));
    EXPECT_NE(own.styleHint(QStyle::SH_ComboBox_Popup, &option, &other), 0)
        << "the wrapped style's own way differs, or this checks nothing";
}

TEST(AppStyle, IsPutInPlaceOnceAroundTheApplicationStyle) {
    QStyle* before = QApplication::style();
    ui::UseAppStyle();
    auto* own = dynamic_cast<ui::CAppStyle*>(QApplication::style());
    ASSERT_NE(own, nullptr);
    if (!dynamic_cast<ui::CAppStyle*>(before)) {
        EXPECT_EQ(own->baseStyle(), before);
    }
    ui::UseAppStyle();
    EXPECT_EQ(QApplication::style(), own);
}

}  // namespace
