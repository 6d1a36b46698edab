#pragma once
namespace Kovra {

// The publisher layer's console commands (docs/console.md, docs/store-peer.md):
//   ad banner | ad native KIND | ad reward     ask the ad singleton as the game does
//   peer send ID CODE                          the store peer sends {"iMsgId": ID, "iPararm1": CODE}
//   clock [YYYY-MM-DDTHH:MM[:SS]|system]       shows or sets the local clock the ad limits read
void RegisterPublisherCommands();

}  // namespace Kovra
