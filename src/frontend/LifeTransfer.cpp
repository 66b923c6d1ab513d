/*
 * Carries a life out of the preferences store as a text code and back in again, telling the player
 * how each attempt went. ExportLife makes the code and keeps it in code_, which ShareCode and
 * CopyCode hand on, making it first if there is none. ImportLife writes to the same store, so a
 * successful import drops the kept code. Results of LifeCode become localized messages through
 * Message, Text and Say.
 */
#include "frontend/LifeTransfer.h"

#include "core/LifeCode.h"
#include "core/Texts.h"
#include "platform/DebugLog.h"
#include "platform/PrefsStore.h"
#include "platform/Registry.h"
#include "platform/Share.h"

namespace game {

template <class V>
void LifeTransfer::visit(V& v) {
  v("panel", panel);
  v("codeText", codeText);
  v("messageText", messageText);
}

template <class V>
void LifeTransfer::operations(V& v) {
  v("OpenTransfer", &LifeTransfer::OpenTransfer);
  v("CloseTransfer", &LifeTransfer::CloseTransfer);
  v("ExportLife", &LifeTransfer::ExportLife);
  v("ShareCode", &LifeTransfer::ShareCode);
  v("CopyCode", &LifeTransfer::CopyCode);
  v("ImportLife", &LifeTransfer::ImportLife);
}

STREETLIFE_COMPONENT(LifeTransfer)

namespace {

// Each key used below has to be listed here too, since the start-up check sees only this list.
const char* const kTexts[] = {"Transfer.Imported", "Transfer.Truncated", "Transfer.WrongChecksum",
                              "Transfer.Newer",    "Transfer.NotALife",  "Transfer.NoLife",
                              "Transfer.NotSaved", "Transfer.Exported",  "Transfer.Copied",
                              "Transfer.Shared",   "Transfer.SavedTo",   "Transfer.Failed"};

std::string CheckTexts(const platform::Services& services) {
  return MissingTexts(services, LifeTransfer::TextKeys(), "the life transfer's");
}

// The comma expression registers the check while the program's globals are initialized; the value
// true merely gives the constant something to hold.
const bool kTextCheck = (platform::AddStartupCheck(CheckTexts), true);

void Show(platform::Object* o, bool shown) {
  if (o) o->SetActive(shown);
}

}  // namespace

const std::vector<std::string>& LifeTransfer::TextKeys() {
  static const std::vector<std::string> keys(std::begin(kTexts), std::end(kTexts));
  return keys;
}

std::string LifeTransfer::Message(const LifeCodeResult& r) {
  switch (r.kind) {
    case LifeCodeResult::Ok:
      return Text("Transfer.Imported");
    case LifeCodeResult::Truncated:
      return Text("Transfer.Truncated");
    case LifeCodeResult::WrongChecksum:
      return Text("Transfer.WrongChecksum");
    case LifeCodeResult::NewerVersion:
      return Text("Transfer.Newer");
    case LifeCodeResult::NotALife:
      return Text("Transfer.NotALife", {{"why", r.detail}});
    case LifeCodeResult::NoLife:
      return Text("Transfer.NoLife");
    case LifeCodeResult::NotSaved:
      return Text("Transfer.NotSaved", {{"why", r.detail}});
  }
  // Reached only by a kind the switch does not name; its raw detail is shown instead of a
  // localized text.
  return r.detail;
}

std::string LifeTransfer::Text(const std::string& key,
                               const std::vector<std::pair<std::string, std::string>>& values) {
  return FillText(services(), "LifeTransfer", key, values);
}

void LifeTransfer::Say(const std::string& text) {
  if (messageText) messageText->SetText(text);
}

void LifeTransfer::OpenTransfer() {
  Show(panel, true);
  Say("");
}

void LifeTransfer::CloseTransfer() { Show(panel, false); }

void LifeTransfer::ExportLife() {
  const LifeCodeResult r = LifeCode::Export(services().prefs(), code_);
  if (!r.ok()) {
    // A code from an earlier export is dropped along with its text, so that a failed export does
    // not leave an old code to be shared.
    code_.clear();
    if (codeText) codeText->SetText("");
    Say(Message(r));
    return;
  }
  if (codeText) codeText->SetText(code_);
  Say(Text("Transfer.Exported"));
}

void LifeTransfer::ShareCode() { HandOn(false); }

void LifeTransfer::CopyCode() { HandOn(true); }

void LifeTransfer::HandOn(bool copy) {
  // A code already made is handed on as it stands. If the export made here fails, ExportLife has
  // already told the player why, so the next line returns without a message.
  if (code_.empty()) ExportLife();
  if (code_.empty()) return;
  platform::ShareTarget& target = services().share();
  const platform::Shared shared =
      copy ? target.Copy(code_, "life-code") : target.Share(code_, "life-code");
  switch (shared.where) {
    case platform::Shared::Where::Sheet:
      Say(Text("Transfer.Shared"));
      return;
    case platform::Shared::Where::Clipboard:
      Say(Text("Transfer.Copied"));
      return;
    case platform::Shared::Where::File:
      Say(Text("Transfer.SavedTo", {{"path", shared.path}}));
      return;
    case platform::Shared::Where::Nowhere:
      // The cause goes to the log only; the player sees a general failure text.
      services().Log("LifeTransfer: the code was not shared: " + shared.error);
      Say(Text("Transfer.Failed"));
      return;
  }
}

void LifeTransfer::ImportLife(std::string code) {
  const LifeCodeResult r = LifeCode::Import(services().prefs(), code);
  services().Log("LifeTransfer: import: " + LifeCode::Describe(r));
  Say(Message(r));
  if (r.ok()) {
    // The kept code describes the life from before the import; with it gone, the next share or
    // copy exports afresh. After a failed import it stays.
    code_.clear();
    if (codeText) codeText->SetText("");
  }
}

}  // namespace game
