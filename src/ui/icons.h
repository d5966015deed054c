#pragma once

#include <QIcon>
#include <QPixmap>

namespace ui {

// The suite's pictures, drawn in code so that they scale to any size.
inline constexpr int kIconVantor = 128;
inline constexpr int kIconQuennet = 103;
inline constexpr int kBitmapPicker = 141;

QIcon LoadIcon(int id);
QPixmap LoadBitmap(int id);

}  // namespace ui
