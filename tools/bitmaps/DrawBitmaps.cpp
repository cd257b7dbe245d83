// Draws the program's bitmaps as PNG files named by their resource numbers.
//
// The 16 x 16 list and tree pictures are pixel art on pure red, which the program treats as
// transparent; they are drawn without antialiasing so that no edge pixel is a blend of red. The
// logo banners and the application icon are drawn smoothly, the icon on a transparent background.

#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace {

using Art = std::vector<const char*>;
using Palette = std::map<char, QColor>;

// FromArt and FeedSymbol both take the transparent colour from here, so the two kinds of picture
// cannot come to differ in it.
const QColor kKey(255, 0, 0);

// One character a pixel; 'R' is the transparent red.
QImage FromArt(const Art& rows, Palette palette) {
  // The palette is a copy, so the caller's stays as it was, and an 'R' the caller supplied is
  // replaced by the key colour.
  palette['R'] = kKey;
  QImage image(16, 16, QImage::Format_RGB32);
  for (int y = 0; y < 16; ++y) {
    // The art must have 16 rows of 16 characters. A character without a colour makes at() throw
    // instead of leaving a pixel unset.
    for (int x = 0; x < 16; ++x) image.setPixelColor(x, y, palette.at(rows[y][x]));
  }
  return image;
}

// The feed mark on a square with cut corners: a dot and two quarter rings around the lower left
// inner corner. `shade` gives the background of each pixel row.
template <typename Shade>
QImage FeedSquare(Shade shade, QColor border, QColor outside) {
  // An alpha channel is needed because SmallAppIcon passes a transparent colour for the corners.
  QImage image(16, 16, QImage::Format_ARGB32);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const bool corner = (x == 0 || x == 15) && (y == 0 || y == 15);
      const bool edge = x == 0 || x == 15 || y == 0 || y == 15;
      // A corner pixel is also an edge pixel, so the corner is tested first. Pixel (0, 0) gets
      // `outside`, (5, 0) gets `border`, and `shade` is asked only for the inside, rows 1 to 14.
      QColor colour = corner ? outside : edge ? border : shade(y);
      if (!edge) {
        // Distances are measured from pixel centres. Pixel (7, 9) has its centre at (7.5, 9.5),
        // about 7.1 from the ring centre (2, 14), and so lies in the inner ring; pixel (8, 8) is
        // about 8.5 away and falls in the gap between the rings.
        const double px = x + 0.5;
        const double py = y + 0.5;
        const double d = std::hypot(px - 2.0, py - 14.0);
        const double dot = std::hypot(px - 4.0, py - 12.0);
        // y grows downwards, so this keeps the part above and to the right of the ring centre.
        // Without it the rings would run on into row 14: pixel (8, 14) is about 6.5 away.
        const bool quadrant = px >= 2.0 && py <= 14.0;
        const bool ring = quadrant && ((d >= 5.5 && d <= 7.5) || (d >= 9.5 && d <= 11.5));
        if (dot <= 1.8 || ring) colour = Qt::white;
      }
      image.setPixelColor(x, y, colour);
    }
  }
  return image;
}

QImage FeedSymbol(QColor fill, QColor border) {
  // The shade ignores its row, which gives a flat background. All colours passed in are opaque, so
  // dropping the alpha channel changes no pixel.
  return FeedSquare([fill](int) { return fill; }, border, kKey)
      .convertToFormat(QImage::Format_RGB32);
}

// The page with its folded corner; rows 5 to 14 are the content the variants replace.
Art Page(const Art& content) {
  // Five rows here, ten of content and one closing row make the 16 that FromArt reads, so
  // `content` must have exactly ten.
  Art rows = {
      "RRKKKKKKKKRRRRRR", "RRKWWWWWWKKRRRRR", "RRKWBBBBWKGKRRRR",
      "RRKWBBBBWKGGKRRR", "RRKWWWWWWKKKKKRR",
  };
  rows.insert(rows.end(), content.begin(), content.end());
  rows.push_back("RRKKKKKKKKKKKKRR");
  return rows;
}

// Uses only letters that kPagePalette already has, so this page is drawn without an added colour.
const Art kNewsLines = {
    "RRKWLLLLLLLLWKRR", "RRKWWWWWWWWWWKRR", "RRKWLLLLLLLLWKRR", "RRKWWWWWWWWWWKRR",
    "RRKWLLLLLLLLWKRR", "RRKWWWWWWWWWWKRR", "RRKWLLLLLLLLWKRR", "RRKWWWWWWWWWWKRR",
    "RRKWLLLLLWWWWKRR", "RRKWWWWWWWWWWKRR",
};

// 'N' is missing from kPagePalette; main adds it with With, once in blue and once in grey, so one
// drawing serves two pictures.
const Art kNote = {
    "RRKWWWWWWWWWWKRR", "RRKWWWWNNNNNWKRR", "RRKWWWWNNNNNWKRR", "RRKWWWWNWWWNWKRR",
    "RRKWWWWNWWWNWKRR", "RRKWWWWNWWWNWKRR", "RRKWWNNNWNNNWKRR", "RRKWNNNWNNNWWKRR",
    "RRKWWWWWWWWWWKRR", "RRKWWWWWWWWWWKRR",
};

// 'F', 'A', 'C' and 'E' also come from With, and FromArt would throw if this were drawn with the
// plain page palette.
const Art kFilm = {
    "RRKWFFFFFFFFWKRR", "RRKWFWAAAAWFWKRR", "RRKWFFAAAAFFWKRR", "RRKWFWFFFFWFWKRR",
    "RRKWFFCCCCFFWKRR", "RRKWFWCCCCWFWKRR", "RRKWFFFFFFFFWKRR", "RRKWFWEEEEWFWKRR",
    "RRKWFFEEEEFFWKRR", "RRKWWWWWWWWWWKRR",
};

const Palette kPagePalette = {
    {'K', QColor(96, 96, 96)},    {'W', Qt::white},
    {'G', QColor(208, 208, 208)}, {'B', QColor(30, 80, 160)},
    {'L', QColor(140, 150, 165)},
};

// Works on a copy, so kPagePalette can be extended again and again. Where both have a letter, the
// colour in `more` wins.
Palette With(Palette palette, const Palette& more) {
  for (const auto& [key, colour] : more) palette[key] = colour;
  return palette;
}

// A whole picture of 16 rows that goes to FromArt without Page, with a palette of its own.
const Art kFolder = {
    "RRRRRRRRRRRRRRRR", "RRRRRRRRRRRRRRRR", "RRDDDDDRRRRRRRRR", "RDHHHHHDRRRRRRRR",
    "RDHYYYYYDDDDDDRR", "RDHYYYYYYYYYYYDR", "RDHYYYYYYYYYYYDR", "RDHYYYYYYYYYYYDR",
    "RDHYYYYYYYYYYYDR", "RDHYYYYYYYYYYYDR", "RDHYYYYYYYYYYYDR", "RDHYYYYYYYYYYYDR",
    "RDYYYYYYYYYYYYDR", "RDDDDDDDDDDDDDDR", "RRRRRRRRRRRRRRRR", "RRRRRRRRRRRRRRRR",
};

// Dot and rings of the feed mark, in a square of side `size` whose lower left corner is `origin`.
void DrawFeedMark(QPainter& painter, QPointF origin, double size, QColor colour) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  // For a size of 100 the dot has a radius of 14 and its centre lies 15.4 to the right of and
  // above the origin. The arcs have radii of 52 and 86 and a width of 13, so the outer one ends at
  // 92.5, inside the square.
  const double dot = size * 0.14;
  painter.drawEllipse(QPointF(origin.x() + dot * 1.1, origin.y() - dot * 1.1), dot, dot);
  // Flat caps end the arcs level with the origin; square or round ones would stick out below it
  // and to its left.
  QPen pen(colour, size * 0.13, Qt::SolidLine, Qt::FlatCap);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  for (const double radius : {size * 0.52, size * 0.86}) {
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock, so this
    // is the upper right quarter.
    painter.drawArc(QRectF(origin.x() - radius, origin.y() - radius, 2 * radius, 2 * radius), 0,
                    90 * 16);
  }
}

void DrawWave(QPainter& painter, QRectF band, QColor colour) {
  QPainterPath wave;
  wave.moveTo(band.left(), band.center().y());
  // The band needs a height above zero: the loop advances by twice this step and would never end
  // with a step of zero.
  const double step = band.height() * 1.6;
  for (double x = band.left(); x < band.right(); x += 2 * step) {
    // A quadratic curve goes only halfway to its control point, so the wave fills the middle half
    // of the band. For the 60 pixel high logo the band starts at 48, its middle is 51.6 and the
    // crests reach 49.8.
    wave.quadTo(x + step / 2, band.top(), x + step, band.center().y());
    wave.quadTo(x + 1.5 * step, band.bottom(), x + 2 * step, band.center().y());
  }
  // The last period may end beyond the right edge, so the side that closes the shape slants
  // outside the band and leaves no gap in it.
  wave.lineTo(band.right(), band.bottom() + band.height());
  wave.lineTo(band.left(), band.bottom() + band.height());
  wave.closeSubpath();
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawPath(wave);
}

QImage Logo(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, height);
  sky.setColorAt(0, QColor(16, 78, 139));
  sky.setColorAt(1, QColor(10, 132, 140));
  // This must come first and cover everything, because a new QImage starts with undefined pixels.
  painter.fillRect(image.rect(), sky);
  DrawWave(painter, QRectF(0, height * 0.80, width, height * 0.12), QColor(120, 210, 220, 150));
  const double mark = height * 0.62;
  // DrawFeedMark wants the lower left corner, hence the mark's size is added to its top. At a
  // height of 60 the mark is 37.2 wide and its corner is at (13.2, 49.2).
  DrawFeedMark(painter, QPointF(height * 0.22, height * 0.2 + mark), mark, QColor(255, 170, 60));
  QFont font("DejaVu Sans");
  font.setBold(true);
  font.setPixelSize(static_cast<int>(height * 0.46));
  painter.setFont(font);
  painter.setPen(Qt::white);
  // Both words share this rectangle, one at its left and one at its right end. For 240 x 60 it
  // runs from x = 63 to 237 and so begins clear of the mark, whose square ends at 50.4.
  const QRectF text(height * 1.05, 0, width - height * 1.1, height * 0.86);
  painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, "Tidewire");
  QFont pro = font;
  pro.setBold(false);
  pro.setPixelSize(static_cast<int>(height * 0.30));
  painter.setFont(pro);
  painter.setPen(QColor(255, 200, 120));
  painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter, "Pro");
  return image;
}

// At 16 pixels a smooth drawing blurs, so the smallest icon is the pixel mark on the icon's
// colours.
QImage SmallAppIcon() {
  const auto sea = [](int y) {
    // Mixes the two end colours of AppIcon's gradient row by row, so a change there belongs here
    // too. Row 6 gives t = 0.4 and the colour (17, 119, 169).
    const double t = y / 15.0;
    return QColor(static_cast<int>(21 + (13 - 21) * t), static_cast<int>(101 + (148 - 101) * t),
                  static_cast<int>(192 + (136 - 192) * t));
  };
  return FeedSquare(sea, QColor(15, 80, 130), Qt::transparent);
}

QImage AppIcon(int size) {
  if (size == 16) return SmallAppIcon();
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  // Needed before painting, since the area outside the rounded square is never drawn on and would
  // otherwise keep undefined pixels.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF square(size * 0.03, size * 0.03, size * 0.94, size * 0.94);
  QLinearGradient sea(0, 0, 0, size);
  sea.setColorAt(0, QColor(21, 101, 192));
  sea.setColorAt(1, QColor(13, 148, 136));
  QPainterPath outline;
  outline.addRoundedRect(square, size * 0.2, size * 0.2);
  painter.fillPath(outline, sea);
  // Set after the fill so that the wave, which spans the full width, stays inside the rounded
  // corners.
  painter.setClipPath(outline);
  // Of the sizes main asks for, only 24 gets here without a wave; its band would be less than two
  // pixels high.
  if (size >= 32) {
    DrawWave(painter, QRectF(0, size * 0.80, size, size * 0.08), QColor(140, 225, 235, 170));
  }
  DrawFeedMark(painter, QPointF(size * 0.2, size * 0.8), size * 0.62, Qt::white);
  return image;
}

bool Save(const QImage& image, const QDir& folder, const QString& name) {
  const QString path = folder.filePath(name + ".png");
  // A failure is reported and returned rather than ending the program, so the caller can go on to
  // the next picture.
  if (image.save(path, "PNG")) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Must exist before Logo draws text with a QFont. It also takes argc by reference and removes
  // the options Qt itself knows, so the arguments are counted after it.
  QGuiApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: draw-bitmaps <folder>\n");
    return 2;
  }
  QDir folder(QString::fromLocal8Bit(argv[1]));
  folder.mkpath(".");

  const Palette audio = With(kPagePalette, {{'N', QColor(20, 90, 220)}});
  const Palette audioMissing = With(kPagePalette, {{'N', QColor(150, 150, 150)}});
  const Palette video = With(kPagePalette, {{'F', QColor(40, 40, 40)},
                                            {'A', QColor(90, 170, 240)},
                                            {'C', QColor(70, 180, 80)},
                                            {'E', QColor(240, 150, 40)}});
  const Palette videoMissing = With(kPagePalette, {{'F', QColor(120, 120, 120)},
                                                   {'A', QColor(200, 200, 200)},
                                                   {'C', QColor(180, 180, 180)},
                                                   {'E', QColor(215, 215, 215)}});
  const Palette folderPalette = {
      {'D', QColor(176, 128, 0)}, {'H', QColor(255, 236, 160)}, {'Y', QColor(255, 206, 64)}};

  // &= on the results does not short-circuit, so every picture is attempted even after one failed,
  // and a single failure is enough for exit code 1.
  bool ok = true;
  ok &= Save(FeedSymbol(QColor(242, 140, 30), QColor(190, 90, 0)), folder, "1024");
  ok &= Save(FeedSymbol(QColor(60, 175, 70), QColor(25, 115, 35)), folder, "1044");
  ok &= Save(FeedSymbol(QColor(240, 140, 140), QColor(190, 80, 80)), folder, "1045");
  ok &= Save(FromArt(Page(kNewsLines), kPagePalette), folder, "1026");
  ok &= Save(FromArt(Page(kNote), audio), folder, "1047");
  ok &= Save(FromArt(Page(kNote), audioMissing), folder, "1048");
  ok &= Save(FromArt(Page(kFilm), video), folder, "1049");
  ok &= Save(FromArt(Page(kFilm), videoMissing), folder, "1050");
  ok &= Save(FromArt(kFolder, folderPalette), folder, "1035");
  ok &= Save(Logo(240, 60), folder, "1051");
  ok &= Save(Logo(176, 44), folder, "1054");
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    // One file for each size, from 1000-16.png to 1000-256.png.
    ok &= Save(AppIcon(size), folder, QString("1000-%1").arg(size));
  }
  return ok ? 0 : 1;
}
