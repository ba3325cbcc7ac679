# Sources of the toolkit (vardex_ui).
target_sources(vardex_ui PRIVATE
  Controls.cpp
  DataExchange.cpp
  Dialog.cpp
  DialogTemplate.cpp
  FileDialog.cpp
  MessageMap.cpp
  Object.cpp
  PaintDC.cpp
  WinApp.cpp
  Wnd.cpp
  WndMethods.cpp
)
