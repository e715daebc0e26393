/*
 * Holds the book's parsed tree in a shared pointer while the document is open and null while it is
 * closed. Open takes a tree read ahead for the file name or parses the file into a new tree, and
 * Close saves it automatically when it came from a file and has changes. Both save paths first
 * replace characters XML cannot hold, then rewrap write failures as BookError naming the file. The
 * settings are copied into the tree on opening and on every SetSettings.
 */
#include "book/xml_document.h"

#include <system_error>
#include <utility>

#include "book/atomic_file.h"
#include "book/book_error.h"
#include "book/book_preload.h"
#include "book/book_reader.h"
#include "book/detail/book_writer.h"
#include "book/detail/document_tree.h"
#include "book/xml_text.h"

namespace folkroll {

void SetScratchFolder(const std::string& folder) {
  detail::SetScratchFolder(folder);
}

TXMLDocument::TXMLDocument(RegionalSettings settings) : settings_(std::move(settings)) {}

TXMLDocument::~TXMLDocument() {
  try {
    Close();
  } catch (...) {
    // The owner had its chance to report the failure by calling Close() itself.
  }
}

void TXMLDocument::SetFileName(const std::string& fileName) {
  // An equal name returns before Close, so it triggers no automatic save.
  if (fileName == fileName_) return;
  Close();
  fileName_ = fileName;
}

bool TXMLDocument::Active() const {
  return tree_ != nullptr;
}

void TXMLDocument::Open() {
  if (tree_) return;
  std::shared_ptr<detail::DocumentTree> tree;
  // When the read-ahead has no tree for this name, the file is parsed below instead.
  if (!fileName_.empty()) tree = detail::TakeTreeReadAhead(fileName_);
  if (!tree) {
    tree = std::make_shared<detail::DocumentTree>();
    if (!fileName_.empty()) {
      // If reading throws, tree_ is never set, so the document stays closed.
      detail::ReadBookFile(fileName_, *tree);
      tree->readFromFile = true;
    }
  }
  // Settings reach the tree whether it came from the read-ahead or was read here.
  tree->settings = settings_;
  tree_ = std::move(tree);
}

void TXMLDocument::Close() {
  if (!tree_) return;
  // A tree started empty for an empty name is never saved here. If SaveToFile throws, the reset
  // below is skipped and the changes are kept.
  if (tree_->readFromFile && tree_->changeCount > 0) SaveToFile();
  tree_.reset();
}

void TXMLDocument::Discard() {
  tree_.reset();
}

void TXMLDocument::SaveCopyTo(const std::string& fileName) const {
  if (!tree_) throw BookError("No active document");
  // This changes the shared tree, not the document object, so a const method may call it.
  detail::ReplaceNonXmlCharacters(*tree_);
  try {
    detail::WriteNewFile(fileName,
                         [this](detail::ByteSink& sink) { detail::WriteDocument(*tree_, sink); });
  } catch (const BookError& error) {
    throw BookError("Cannot save file " + fileName + ": " + error.what());
  } catch (const std::system_error& error) {
    throw BookError(detail::SaveFailureText(fileName, error));
  }
}

void TXMLDocument::SaveToFile() {
  if (!tree_) throw BookError("No active document");
  if (fileName_.empty()) throw BookError("Cannot save a book that has no file name");
  detail::ReplaceNonXmlCharacters(*tree_);
  try {
    detail::ReplaceFileWith(
        fileName_, [this](detail::ByteSink& sink) { detail::WriteDocument(*tree_, sink); });
  } catch (const BookError& error) {
    throw BookError("Cannot save file " + fileName_ + ": " + error.what());
  } catch (const std::system_error& error) {
    throw BookError(detail::SaveFailureText(fileName_, error));
  }
  // Reached only after a successful write; a thrown save leaves the count as it was.
  tree_->changeCount = 0;
}

int TXMLDocument::ChangeCount() const {
  return tree_ ? tree_->changeCount : 0;
}

bool TXMLDocument::ReadFromFile() const {
  return tree_ && tree_->readFromFile;
}

void TXMLDocument::SetSettings(const RegionalSettings& settings) {
  settings_ = settings;
  if (tree_) tree_->settings = settings;
}

}  // namespace folkroll
