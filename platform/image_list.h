#pragma once

#include <vector>

#include <QIcon>
#include <QObject>
#include <QPixmap>

// An ordered list of pictures of one nominal size, shared by the tool bars
// and menus of a window through its actions. Changed() tells the users of
// the list to fetch their pictures again.
class TImageList : public QObject
{
    Q_OBJECT

public:
    explicit TImageList(QObject *owner = nullptr, int width = 16, int height = 16);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Sets the nominal size; the pictures already in the list are kept.
    void SetSize(int width, int height);

    int Count() const { return static_cast<int>(images_.size()); }
    // Throws std::out_of_range for an index outside 0 .. Count() - 1.
    const QPixmap &Image(int index) const;
    // The picture at INDEX as an icon; an empty icon for an index outside the list.
    QIcon Icon(int index) const;
    // Appends a picture and returns its index.
    int Add(const QPixmap &image);
    void Clear();
    // Takes over the size and pictures of OTHER.
    void Assign(const TImageList &other);

signals:
    void Changed();

private:
    int width_;
    int height_;
    std::vector<QPixmap> images_;
};
