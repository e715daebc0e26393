#pragma once

#include <memory>
#include <string>

#include "book/regional_settings.h"

namespace folkroll {

namespace detail {
struct DocumentTree;  // the parsed tree, its declared encoding and its change count
}

// The folder where a save writes the book's new content first when the book's own folder takes no
// new files; the system's temporary folder until set. The program sets the user's cache folder.
void SetScratchFolder(const std::string& folder);

// The document component: a book file, its parsed tree while open, the count of changes since it
// was opened or saved, and the automatic save of a changed book read from a file when it closes.
class TXMLDocument {
 public:
  explicit TXMLDocument(RegionalSettings settings = {});
  // Closes the document; a failing automatic save is swallowed here, so owners that want to
  // report it call Close() first.
  ~TXMLDocument();

  TXMLDocument(const TXMLDocument&) = delete;
  TXMLDocument& operator=(const TXMLDocument&) = delete;

  const std::string& FileName() const { return fileName_; }
  // A different name (letter case counting) closes the open document first, with the automatic
  // save; the name is kept for the next opening. An equal name does nothing.
  void SetFileName(const std::string& fileName);

  bool Active() const;
  // Opens a closed document: an empty tree, filled from FileName when it is not empty. A file that
  // cannot be read or parsed fails with "<reason>\r\nLine: <n>\r\n<first 40 characters>" and leaves
  // the document closed. An open document stays as it is.
  void Open();
  // Saves a changed document read from a file (the automatic save), then drops the tree. When the
  // save fails the error is passed on and the document stays open with its changes.
  void Close();
  // Drops the tree and its changes without saving: the user chose to lose them.
  void Discard();

  // Writes the whole tree to FileName in its declared encoding through a temporary file that
  // replaces the book only when complete. Fails with "No active document" when closed, with
  // "Cannot save a book that has no file name" for an empty FileName, and with
  // "Cannot save file <name>: <reason>" when the file cannot be written (the old file is then
  // untouched). Resets the change count.
  void SaveToFile();

  // Writes the whole tree, as SaveToFile would, to fileName, which must not exist yet; FileName
  // and the change count stay. For a copy kept aside when the book's own file cannot be written.
  void SaveCopyTo(const std::string& fileName) const;
  // Changes made since the document was opened or last saved.
  int ChangeCount() const;
  bool Modified() const { return ChangeCount() > 0; }
  // True when the open tree was read from a file (not started empty for an empty name).
  bool ReadFromFile() const;

  const RegionalSettings& Settings() const { return settings_; }
  // Takes effect at once, for the open tree's Modified fields too.
  void SetSettings(const RegionalSettings& settings);

  // The open tree; null while closed. Used by the typed view.
  const std::shared_ptr<detail::DocumentTree>& Tree() const { return tree_; }

 private:
  RegionalSettings settings_;
  std::string fileName_;
  std::shared_ptr<detail::DocumentTree> tree_;
};

}  // namespace folkroll
