#pragma once

#include <QIcon>
#include <QPixmap>

namespace ui {

// The suite's pictures, drawn in code so that they scale to any size.
inline constexpr int kIconVantor = 128;
inline constexpr int kIconQuennet = 103;
// The setup launcher and its wait dialog.
inline constexpr int kIconSetup = 101;
// The agent picker's button shows the robot, which is also the remote tree's robots.txt.
inline constexpr int kBitmapPicker = 141;
inline constexpr int kBitmapRobot = 141;
// The Add Relative Path and Advanced Add dialogs.
inline constexpr int kIconAddPath = 147;
inline constexpr int kIconAdvancedAdd = 163;
// The remote tree's pictures: "No Open FTP Connection", folders and the kinds of files.
inline constexpr int kBitmapNoConnection = 131;
inline constexpr int kBitmapFolder = 130;
inline constexpr int kBitmapDocument = 132;
inline constexpr int kBitmapNotepad = 137;
inline constexpr int kBitmapHtml = 138;
inline constexpr int kBitmapWord = 139;
inline constexpr int kBitmapProgram = 140;
// The FTP login dialog: the document root and the security group. The closed padlock also shows
// beside the remote site's caption while the connection is encrypted, the open one while it is
// plain.
inline constexpr int kIconDocumentRoot = 146;
inline constexpr int kIconSecurity = 148;
inline constexpr int kIconLockOpen = 171;
// The Upload Location dialog: the document root with a warning.
inline constexpr int kIconUploadLocation = 168;
// A question about a danger (a certificate that failed the check): a warning triangle.
inline constexpr int kIconWarning = 172;

QIcon LoadIcon(int id);
QPixmap LoadBitmap(int id);

}  // namespace ui
