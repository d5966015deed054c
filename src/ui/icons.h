#pragma once

#include <QIcon>
#include <QPixmap>

namespace ui {

// The suite's pictures, drawn in code so that they scale to any size.
inline constexpr int kIconVantor = 128;
inline constexpr int kIconQuennet = 103;
// The setup launcher and its wait dialog.
inline constexpr int kIconSetup = 101;
inline constexpr int kBitmapPicker = 141;
// The Add Relative Path and Advanced Add dialogs.
inline constexpr int kIconAddPath = 147;
inline constexpr int kIconAdvancedAdd = 163;
// The remote tree's picture for "No Open FTP Connection".
inline constexpr int kBitmapNoConnection = 131;

QIcon LoadIcon(int id);
QPixmap LoadBitmap(int id);

}  // namespace ui
