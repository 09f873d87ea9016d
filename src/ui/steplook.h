#pragma once

// How a step line looks: its state, with a step stopped by a cancel told apart from a failure.
enum class StepLook { pending, running, done, warning, failed, cancelled };
