#include "ui/icons.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <utility>

namespace {

// An icon draws its sizes when they are asked for. Whatever is asked (a drawn size, one between
// or beyond them, another mode), it answers as an icon of all its sizes drawn at once would.
TEST(Icons, AnIconDrawnOnDemandAnswersAsTheIconOfAllItsSizes) {
    const int drawn[] = {16, 24, 32, 48, 64, 128};
    for (int id : {ui::kIconVantor, ui::kIconSecurity, ui::kIconWarning, ui::kIconLockOpen}) {
        SCOPED_TRACE(id);
        const QIcon lazy = ui::LoadIcon(id);
        ASSERT_FALSE(lazy.isNull());
        QIcon whole;
        for (int size : drawn) {
            const QPixmap pixmap = ui::LoadIcon(id).pixmap(size, size);
            ASSERT_EQ(pixmap.size(), QSize(size, size));
            whole.addPixmap(pixmap);
        }
        EXPECT_EQ(lazy.availableSizes(), whole.availableSizes());
        struct Ask {
            int size;
            QIcon::Mode mode;
        };
        for (const Ask ask : {Ask{16, QIcon::Normal}, Ask{20, QIcon::Normal},
                              Ask{40, QIcon::Normal}, Ask{256, QIcon::Normal},
                              Ask{32, QIcon::Disabled}, Ask{24, QIcon::Active},
                              Ask{30, QIcon::Selected}}) {
            SCOPED_TRACE(ask.size);
            const QSize size(ask.size, ask.size);
            EXPECT_EQ(lazy.actualSize(size, ask.mode), whole.actualSize(size, ask.mode));
            EXPECT_EQ(lazy.pixmap(size, ask.mode).toImage(),
                      whole.pixmap(size, ask.mode).toImage());
        }
        // Painted into a rectangle of another shape, as a button or label paints it.
        QImage painted(40, 24, QImage::Format_ARGB32_Premultiplied), expected = painted;
        for (auto [icon, image] : {std::pair<const QIcon*, QImage*>{&lazy, &painted},
                                   std::pair<const QIcon*, QImage*>{&whole, &expected}}) {
            image->fill(Qt::transparent);
            QPainter painter(image);
            icon->paint(&painter, QRect(0, 0, 40, 24));
        }
        EXPECT_EQ(painted, expected);
    }
    EXPECT_TRUE(ui::LoadIcon(12345).isNull()) << "no picture of that number";
}

}  // namespace
