#pragma once

class Dispatcher;

// "launcher_ai" "name" and "captcha_browser" (naming.cpp).
void addAiNamingHandlers(Dispatcher &dispatcher);
