# Sources of the window system (libvardex-window.so).
target_sources(vardex_window PRIVATE
  ButtonProc.cpp
  Classes.cpp
  ComboBoxProc.cpp
  DefWindowProc.cpp
  DialogItems.cpp
  EditProc.cpp
  Focus.cpp
  Geometry.cpp
  Input.cpp
  MessageQueue.cpp
  ModalDialog.cpp
  Paint.cpp
  Pixels.cpp
  SaveFile.cpp
  Snapshot.cpp
  WindowData.cpp
  WindowLifetime.cpp
  WindowState.cpp
  WindowText.cpp
  detail/ThreadQueue.cpp
  detail/WindowStore.cpp
)
